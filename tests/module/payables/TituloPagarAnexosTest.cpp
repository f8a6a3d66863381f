// The attachments of a title on the demo database: the name a chosen file is stored and opened
// under, the file stored and read back byte for byte, opened from a private folder through the
// opener (refused for a type off the list), the refusals of a row without file or description,
// and the entry invoice's attachments and due dates.
#include "module/common/U_ArquivoSeguro.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe_Anexos.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"
#include "platform/sys/Files.h"
#include "tests/module/payables/TituloPagarFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;
namespace fs = std::filesystem;
using platform::db::Value;
using namespace zepta::payables;

TEST(NomeAnexo, UltimoComponenteLimpo)
{
    // This function only cuts the path. The cleaning of characters is left to NomeArquivoSeguro,
    // checked next.
    EXPECT_EQ(zepta::UltimoComponente("C:\\docs\\nota 123.pdf"), "nota 123.pdf");
    // Each pair is a stored name and the name it is opened under. The folder part goes, whether it
    // ends in a slash, a backslash or a drive's colon. Characters such as < and |, and also line
    // breaks and tabs, become one underscore each, so the six in "a<b>c|d?e*f\".pdf" give
    // "a_b_c_d_e_f_.pdf". A name of dots alone, or a path ending in a separator, leaves nothing.
    const std::pair<const char*, const char*> nomes[] = {
        {"nota 123.pdf", "nota 123.pdf"},
        {"C:\\docs\\nota 123.pdf", "nota 123.pdf"},
        {"/tmp/x/../recibo.png", "recibo.png"},
        {"D:boleto.pdf", "boleto.pdf"},
        {"a<b>c|d?e*f\".pdf", "a_b_c_d_e_f_.pdf"},
        {"linha\nnova\t.pdf", "linha_nova_.pdf"},
        {"..", ""},
        {"...", ""},
        {"C:\\pasta\\", ""},
        {"", ""},
    };
    for (auto [guardado, seguro] : nomes)
        EXPECT_EQ(zepta::NomeArquivoSeguro(guardado), seguro) << guardado;
    // "b.JPG" is in the list to show that the case of the extension does not matter.
    for (const char* ok : {"a.pdf", "b.JPG", "c.xml", "d.txt", "e.docx", "f.xlsx", "g.odt"})
        EXPECT_TRUE(zepta::TipoAnexoPermitido(ok)) << ok;
    // Only the last extension counts, so "f.pdf.exe" is refused in spite of its .pdf. A name
    // without extension is refused too, and docm is refused although docx is allowed.
    for (const char* nao : {"a.exe", "b.bat", "c.desktop", "d.sh", "e.docm", "f.pdf.exe", "g", "h.js"})
        EXPECT_FALSE(zepta::TipoAnexoPermitido(nao)) << nao;
}

// Each test gets a temporary folder of its own for the files it chooses. It is made after the base
// setup and removed once the detail is closed.
class TituloAnexos : public zepta::test::TituloPagarTeste {
protected:
    void SetUp() override
    {
        TituloPagarTeste::SetUp();
        pasta_ = sys::createTempDirectory("anexos-teste-");
    }
    void TearDown() override
    {
        fechaDetalhe();
        fs::remove_all(pasta_);
        TituloPagarTeste::TearDown();
    }
    // A file of the test's folder with `conteudo`.
    std::string arquivo(const std::string& nome, const std::string& conteudo)
    {
        // The name is appended as it is, so it must be a plain file name without folders.
        const std::string caminho = pasta_ + "/" + nome;
        sys::writeFile(caminho, conteudo);
        return caminho;
    }
    // "&Adiciona": the file chosen (or none), the description typed and "&Grava".
    void adiciona(std::optional<std::string> caminho, const std::string& descricao)
    {
        // The handler runs inside the click at the end of this method, while the parameters it
        // captures by reference still exist.
        driver.OnModal("F_Titulo_Pagar_Detalhe_Anexos", [&](ui::TForm& f) {
            auto& d = static_cast<TF_Titulo_Pagar_Detalhe_Anexos&>(f);
            if (caminho) {
                // The file dialog opens during the click on B_Anexo, so its answer is queued
                // first.
                driver.AnswerFile(*caminho);
                d.B_Anexo->UserClick();
            }
            d.DBMemo1->UserSetText(descricao);
            d.B_Grava->UserClick();
            // A successful save has already closed the form. If it is still visible the save was
            // refused, and the pending row is cancelled and the form closed here; otherwise the
            // modal screen would stay open and the click that opened it would not return.
            if (d.Visible()) {
                d.MainTable->Cancel();
                d.Close();
            }
        });
        detalhe().Anexos.B_AdicionaAnexo->UserClick();
    }
    std::string pasta_;
};

TEST_F(TituloAnexos, ArquivoGuardadoLidoDeVoltaEAbertoNumaPastaPrivada)
{
    novoTitulo();
    const double chave = campo("SEQUENCIAL_TITULO_PAGAR").AsFloat();
    // The header's 9 bytes are followed by 300 more, running 0 to 255 and then 0 to 43. Zero
    // bytes, line breaks and values above 127 are all present, so a cut at the first zero or a
    // text conversion on the way would change the result.
    std::string bytes = "%PDF-1.4\n";
    for (int i = 0; i < 300; ++i)
        bytes += static_cast<char>(i % 256);
    detalhe().PageControl1->SetActivePage(detalhe().Anexos.TS_Anexos);
    EXPECT_FALSE(detalhe().Anexos.B_ModificaAnexo->Enabled()) << "no attachment yet";
    adiciona(arquivo("nota 123.pdf", bytes), "Nota fiscal digitalizada");
    driver.VerifyAllUsed();
    db::Query& a = detalhe().Anexos.Q_TituloPagarAnexos;
    ASSERT_EQ(a.RecordCount(), 1) << "the new title was stored first";
    EXPECT_EQ(a.FieldByName("NOME_ARQUIVO").AsString(), "nota 123.pdf");
    EXPECT_TRUE(detalhe().Anexos.B_ModificaAnexo->Enabled());
    // The content is read straight from the table, apart from the dataset the screen uses.
    const Value guardado = db().queryValue("SELECT ARQUIVO FROM ZEPTA_FIN.TITULO_PAGAR_ANEXOS"
                                           " WHERE SEQUENCIAL_TITULO_PAGAR = :k",
                                           {{"k", Value(chave)}});
    const auto blob = guardado.asBlob();
    // The string is built from the blob's two ends, so its zero bytes count in the comparison and
    // a difference in length fails as well.
    EXPECT_EQ(std::string(blob.begin(), blob.end()), bytes);

    std::vector<std::string> abertos;
    // While this hook lives, the path to be opened lands in the vector instead of starting a
    // program. It stays in force until the end of the test.
    sys::ScopedOpenFileHook gancho([&](const std::string& p) { abertos.push_back(p); });
    detalhe().Anexos.DBGridAnexos->UserClickCell(0, 1);
    ASSERT_EQ(abertos.size(), 1u);
    const fs::path aberto = abertos[0];
    EXPECT_EQ(aberto.filename(), "nota 123.pdf");
    // The file handed to the opener is a copy written from the database, and it must hold the same
    // bytes as the one chosen.
    EXPECT_EQ(sys::readFile(aberto), bytes);
    struct stat st { };
    ASSERT_EQ(::stat(aberto.parent_path().c_str(), &st), 0);
    // The mask keeps only the permission bits. 0700 gives the owner full access and the group and
    // others none.
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "a private folder";
    // This folder was made by the opening and is not the fixture's own, so the test removes it
    // itself.
    fs::remove_all(aberto.parent_path());

    // Altered without choosing the file again: the stored content stays.
    driver.OnModal("F_Titulo_Pagar_Detalhe_Anexos", [&](ui::TForm& f) {
        auto& d = static_cast<TF_Titulo_Pagar_Detalhe_Anexos&>(f);
        d.DBMemo1->UserSetText("Nota fiscal e boleto");
        // Saved with only the description changed and no file chosen. The check for a required
        // file must accept the content already stored.
        d.B_Grava->UserClick();
    });
    detalhe().Anexos.B_ModificaAnexo->UserClick();
    // Read again from the table, since the first copy was taken before the change.
    const auto depois =
        db().queryValue("SELECT ARQUIVO FROM ZEPTA_FIN.TITULO_PAGAR_ANEXOS WHERE SEQUENCIAL_TITULO_PAGAR"
                        " = :k",
                        {{"k", Value(chave)}})
            .asBlob();
    EXPECT_EQ(std::string(depois.begin(), depois.end()), bytes);
}

TEST_F(TituloAnexos, SemArquivoOuSemDescricaoRecusadoETipoForaDaListaNaoAbre)
{
    novoTitulo();
    // Each refusal is queued before the attempt that causes it, and the two attempts fail on
    // different checks: the first has a description but no file, the second a file but an empty
    // description.
    driver.Answer(ui::mrOk, "OPERAÇÃO NÃO PERMITIDA! É Obrigatório anexar um arquivo. Por favor verifique.");
    adiciona(std::nullopt, "Sem arquivo");
    driver.Answer(ui::mrOk,
                  "OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do Arquivo. Por favor "
                  "verifique.");
    adiciona(arquivo("recibo.pdf", "x"), "");
    driver.VerifyAllUsed();
    EXPECT_EQ(detalhe().Anexos.Q_TituloPagarAnexos.RecordCount(), 0);

    // The list of types is not applied when a file is stored: an .exe is accepted as an
    // attachment, and the refusal comes only when it is opened.
    adiciona(arquivo("instala.exe", "MZ"), "Programa");
    ASSERT_EQ(detalhe().Anexos.Q_TituloPagarAnexos.RecordCount(), 1);
    std::vector<std::string> abertos;
    sys::ScopedOpenFileHook gancho([&](const std::string& p) { abertos.push_back(p); });
    driver.Answer(ui::mrOk,
                  "Arquivo \"instala.exe\" em formato não permitido! Somente documentos e imagens podem ser abertos.");
    detalhe().Anexos.DBGridAnexos->UserClickCell(0, 1);
    driver.VerifyAllUsed();
    // The hook received no path, so the refusal came before the opener was reached.
    EXPECT_TRUE(abertos.empty());
}

// A file past the size the database keeps in one value is refused as it is chosen, before it is
// read, with the limit in the message; the row is not stored (a 70 MB file once left a row with
// the file's name and no content).
TEST_F(TituloAnexos, ArquivoAlemDoLimiteRecusadoAoEscolherENadaGuardado)
{
    novoTitulo();
    // The file is made here and not through arquivo(), because it has to be enlarged after it is
    // written.
    const std::string grande = pasta_ + "/grande.pdf";
    sys::writeFile(grande, "%PDF");
    fs::resize_file(grande, 65u * 1024 * 1024); // sparse: nothing written to the disk
    // Two messages in this order: the size refusal when the file is chosen, then the missing file
    // on saving, because the refused choice left the form without one. 65 MB is one above the
    // limit of 64.
    driver.Answer(ui::mrOk, "O arquivo \"grande.pdf\" tem 65 MB; um anexo pode ter no máximo 64 MB.");
    driver.Answer(ui::mrOk, "OPERAÇÃO NÃO PERMITIDA! É Obrigatório anexar um arquivo. Por favor verifique.");
    adiciona(grande, "Grande demais");
    driver.VerifyAllUsed();
    EXPECT_EQ(detalhe().Anexos.Q_TituloPagarAnexos.RecordCount(), 0);
    // The count covers the whole table, so a row left under another title would show as well.
    EXPECT_EQ(db().queryValue("SELECT COUNT(*) FROM ZEPTA_FIN.TITULO_PAGAR_ANEXOS").asInteger(), 0);
}

TEST_F(TituloAnexos, AdicionaSoComOTituloEmEdicao)
{
    const double chave = novaChave();
    tituloGravado(chave, "D", 1000);
    lista().AbreVazio();
    lista().AbreTitulo(chave);
    // Set before the form is shown, so the detail comes up for viewing and the title is not put
    // into edition.
    detalhe().AtivaOuDesativa = false;
    detalhe().ShowForm();
    // The test means nothing if the title is being edited, so it stops here in that case.
    ASSERT_FALSE(titulos().InEditMode());
    detalhe().Anexos.B_AdicionaAnexo->UserClick();
    EXPECT_EQ(detalhe().Anexos.Q_TituloPagarAnexos.RecordCount(), 0) << "viewing only adds nothing";
}

// An invoice split into two due dates paid by titles B and C; its own title A stays out of the
// due dates and its attachments with it.
TEST_F(TituloAnexos, AnexosEVencimentosDaNotaDeEntrada)
{
    // Three keys in a row from one call: a is the invoice's own title, b and c those of its due
    // dates.
    const double a = novaChave(), b = a + 1, c = a + 2;
    for (double k : {a, b, c})
        tituloGravado(k, "M", k == a ? 1000 : 500);
    db().execute("INSERT INTO ZEPTA_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NUMERO_NOTA, VALOR_TOTAL)"
                 " VALUES (70, 4455, 1000)");
    // All three titles point to invoice 70, so only the due dates tell a from the others. The
    // number NF- plus the key makes each title recognisable in the viewer.
    db().execute("UPDATE ZEPTA_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = 70, NUMERO_TITULO = 'NF-' ||"
                 " SEQUENCIAL_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR IN (:a, :b, :c)",
                 {{"a", Value(a)}, {"b", Value(b)}, {"c", Value(c)}});
    for (double k : {b, c})
        db().execute("INSERT INTO ZEPTA_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_PAGAR,"
                     " VALOR, VALOR_PAGO) VALUES (70, :k, 500, 500)",
                     {{"k", Value(k)}});
    db().execute("INSERT INTO ZEPTA_MAT.NOTA_ENTRADA_ANEXOS (ID_NOTA_ENTRADA_ANEXOS, SEQUENCIAL_NOTA_ENTRADA,"
                 " DESCRICAO, NOME_ARQUIVO) VALUES (1, 70, 'XML da nota', 'nfe.xml')");
    // The counter gives id 1 to the attachment of a and 2 to that of b. The one of a exists only
    // to be left out, and c has none.
    int id = 1;
    for (double k : {a, b})
        db().execute("INSERT INTO ZEPTA_FIN.TITULO_PAGAR_ANEXOS (ID_TITULO_PAGAR_ANEXOS, SEQUENCIAL_TITULO_PAGAR,"
                     " DESCRICAO, NOME_ARQUIVO) VALUES (:i, :k, 'Boleto', 'boleto.pdf')",
                     {{"i", Value(id++)}, {"k", Value(k)}});
    // Opened through b, one of the titles of the due dates, and not through a.
    abreTitulo(b);
    auto& d = detalhe();
    d.PageControl1->SetActivePage(d.Notas.TS_NotaEntrada);
    ASSERT_EQ(d.Notas.Q_NotaEntrada.RecordCount(), 1);
    EXPECT_TRUE(d.Notas.B_AnexosNota->Enabled());

    std::vector<std::string> origens;
    driver.OnModal("F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada", [&](ui::TForm& f) {
        auto& v = static_cast<TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada&>(f);
        for (v.Q_NotaEntradaAnexos.First(); !v.Q_NotaEntradaAnexos.Eof(); v.Q_NotaEntradaAnexos.Next())
            origens.push_back(v.Q_NotaEntradaAnexos.FieldByName("ORIGEM").AsString());
        f.Close();
    });
    d.Notas.B_AnexosNota->UserClick();
    // The invoice's own attachment comes first, then the one of title b. The key is turned into an
    // int because to_string of a double would add six decimals to the number.
    EXPECT_EQ(origens, (std::vector<std::string> {"Nota Entrada", "Título - NF-" + std::to_string(int(b))}));

    // This local name hides the fixture's titulos() for the rest of the test.
    std::vector<double> titulos;
    driver.OnModal("F_Titulo_Pagar_Vencimentos_Notas_Entrada", [&](ui::TForm& f) {
        auto& v = static_cast<TF_Titulo_Pagar_Vencimentos_Notas_Entrada&>(f);
        EXPECT_EQ(v.pb_Sequencial_Nota_Entrada, 70);
        for (v.Q_VencimentosNotaEntrada.First(); !v.Q_VencimentosNotaEntrada.Eof(); v.Q_VencimentosNotaEntrada.Next())
            titulos.push_back(v.Q_VencimentosNotaEntrada.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsFloat());
        EXPECT_EQ(v.Q_VencimentosNotaEntrada.FieldByName("ORIGEM").AsString(), "Notas de Entradas");
        f.Close();
    });
    d.Notas.B_Vencimentos->UserClick();
    driver.VerifyAllUsed();
    // Title a has no due date row, so it must not appear although it belongs to the same invoice.
    EXPECT_EQ(titulos, (std::vector<double> {b, c}));

    // An invoice without attachments: the warning, and no viewer.
    db().execute("DELETE FROM ZEPTA_MAT.NOTA_ENTRADA_ANEXOS");
    // Both tables are emptied, because the viewer lists the invoice's attachments together with
    // those of its titles, and a row in either would still fill it.
    db().execute("DELETE FROM ZEPTA_FIN.TITULO_PAGAR_ANEXOS");
    driver.Answer(ui::mrOk, "ATENÇÃO! A Nota Fiscal selecionada não possue anexos.");
    d.Notas.B_AnexosNota->UserClick();
    driver.VerifyAllUsed();
}

} // namespace
