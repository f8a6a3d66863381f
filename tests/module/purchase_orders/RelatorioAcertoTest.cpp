// The settlement report on the demo lot: the lots the detail's "Imprimir Acerto" puts under key 1,
// layouts A and B written as PDF and read back (pages, totals), and the settlement e-mail queued
// with its attachments in one go, or refused with the exact messages and nothing written.
#include "module/common/U_FuncoesSQL.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheRelAdiantamento.h"
#include "platform/db/dataset/Field.h"
#include "platform/report/Render.h"
#include "platform/sys/Files.h"
#include "platform/ui/Controls.h"
#include "tests/module/AcessoAba.h"
#include "tests/module/purchase_orders/DetalheFixture.h"
#include "tests/module/purchase_orders/PdfLido.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace db = platform::db;
namespace rpt = platform::report;
namespace ui = platform::ui;
namespace fs = std::filesystem;
using namespace zepta::purchase_orders;

namespace {

bool contem(const std::string& t, const std::string& s) { return t.find(s) != std::string::npos; }

class RelatorioAcerto : public zepta::test::DetalheTest {
protected:
    void antesDeSincronizar() override
    {
        DetalheTest::antesDeSincronizar();
        zepta::test::loadDemoCalendar(folder(), "ordem_compra_lotes.sql");
        zepta::test::loadDemoCalendar(folder(), "relatorio_acerto.sql");
    }
    void SetUp() override
    {
        DetalheTest::SetUp();
        lote1 = db().queryValue("SELECT MIN(ID_LOTE_ABATE) FROM ZEPTA_PEC.LOTE_ABATE").asNumber();
        ordem = db().queryValue("SELECT ID_ORDEM_COMPRA_GADO FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = :l",
                                {{"l", db::Value(lote1)}})
                    .asNumber();
        // the seller's e-mail, the settlement's recorded advance, Funrural deducted
        exec("UPDATE ZEPTA_VEN.ENTIDADE SET E_MAIL = 'vendedor@fazenda.com.br' WHERE ID_ENTIDADE ="
             " (SELECT ID_ENTIDADE_PROPRIETARIO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :o)");
        exec("INSERT INTO ZEPTA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, SITUACAO, CANCELADO, VALOR_ADIANTAMENTO)"
             " VALUES (901, :o, 'A', 0, 10000)");
        exec("INSERT INTO ZEPTA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (901, :l)");
        exec("UPDATE ZEPTA_PEC.PARAMETROS SET IMPRIME_INSS = 1 WHERE CODIGO_EMPRESA = 1");
        exec("UPDATE ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET PROGRAMA_BONUS = 1 WHERE CODIGO_EMPRESA = 1");
    }
    void exec(const std::string& sql) { db().execute(sql, {{"o", db::Value(ordem)}, {"l", db::Value(lote1)}}); }
    // A lot more of the order, with one price row.
    double novoLote(int numero)
    {
        const double id = db().queryValue("SELECT ZEPTA_PEC.SQ_LOTE_ABATE.NEXTVAL FROM DUAL").asNumber();
        db().execute("INSERT INTO ZEPTA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, DATA,"
                     " SEQUENCIA, NUMERO_LOTE, QUANTIDADE, SITUACAO) VALUES (:id, :o, 1, TRUNC(SYSDATE), :n, :n, 5,"
                     " 'A')",
                     {{"id", db::Value(id)}, {"o", db::Value(ordem)}, {"n", db::Value(numero)}});
        return id;
    }
    TF_OrdemCompraDetalheRelAdiantamento* relatorio()
    {
        auto* r = ui::TForm::Create<TF_OrdemCompraDetalheRelAdiantamento>(&ui::Application());
        r->vORDEM_COMPRA = ordem;
        r->vFILTRA_LOTE_ABATE = 0;
        r->vALIQUOTA_FUNRURAL = 1.5;
        r->ShowForm();
        return r;
    }
    // The report as PDF, read back as text ("" when pdftotext is missing), and its pages.
    std::string pdfLido(TF_OrdemCompraDetalheRelAdiantamento& r, int& paginas)
    {
        paginas = r.Monta(measurer).pages.size();
        return zepta::test::TextoDoPdf(*r.Relatorio());
    }
    long long linhas(const char* tabela)
    {
        return db().queryValue(std::string("SELECT COUNT(1) FROM ") + tabela).asInteger();
    }
    rpt::FixedMeasurer measurer;
    double ordem = 0, lote1 = 0;
};

TEST_F(RelatorioAcerto, ImprimirAcertoPutsTheChosenLotsAndTheirSettlementPartnersUnderKeyOne)
{
    const double lote2 = novoLote(502), lote3 = novoLote(503);
    exec("INSERT INTO ZEPTA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (901, " + std::to_string(lote2) + ")");
    // a lot whose only settlement is calculated ("C") goes in by itself
    exec(
        "INSERT INTO ZEPTA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, SITUACAO, CANCELADO) VALUES (902, :o, 'C', 0)");
    exec("INSERT INTO ZEPTA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (902, " + std::to_string(lote3) + ")");
    abre();
    ASSERT_TRUE(tela->MainTable.Locate("Número Ordem Compra", db::Variant(ordem)));
    auto* d = mostra();
    d->PageControl2->SetActivePage(d->TabSheet12);
    d->PageControl2Change(d->PageControl2);
    ASSERT_TRUE(ControlesDe(PartesDe(d->Lotes).Acerto).SpeedButton5->Enabled());
    struct Caso {
        bool unico;
        double focado;
        std::set<double> chave;
    };
    const Caso casos[] = {
        {false, lote3, {lote3}},
        {false, lote1, {lote1, lote2}},
        {true, lote3, {lote1, lote2, lote3}}, // nothing selected: every lot
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.focado);
        ControlesDe(PartesDe(d->Lotes).Acerto).chkReciboUnico->SetChecked(c.unico);
        ASSERT_TRUE(ConsultasDe(d->Lotes).Q_LoteAbate.Locate("ID_LOTE_ABATE", db::Variant(c.focado)));
        std::set<double> chave;
        double unico = -1;
        driver.OnModal("F_OrdemCompraDetalheRelAdiantamento", [&](ui::TForm& f) {
            auto& r = static_cast<TF_OrdemCompraDetalheRelAdiantamento&>(f);
            unico = r.vIMPRIME_RECIBO_UNICO;
            EXPECT_EQ(r.vORDEM_COMPRA, ordem);
            r.QLotes.Close();
            r.QLotes.Open();
            for (; !r.QLotes.Eof(); r.QLotes.Next())
                chave.insert(r.QLotes.FieldByName("ID_LOTE_ABATE").AsFloat());
            r.B_Sair->UserClick();
        });
        ControlesDe(PartesDe(d->Lotes).Acerto).SpeedButton5->UserClick();
        driver.VerifyAllUsed();
        EXPECT_EQ(chave, c.chave);
        EXPECT_EQ(unico, c.unico ? 1 : 0);
    }
    EXPECT_EQ(F_OrdemCompraDetalheRelAdiantamento, nullptr) << "released after the modal show";
}

TEST_F(RelatorioAcerto, LayoutAToPdfWithItsTotals)
{
    abre();
    auto* r = relatorio();
    EXPECT_DOUBLE_EQ(r->edtValorAdiantamento->Value(), 10000) << "the settlements' advance";
    r->ckbInformaValorAdiantamento->UserClick(); // unchecked: the recorded advance
    ASSERT_TRUE(r->PreparaRelatorio());
    ASSERT_EQ(r->Layout(), 'A');
    // 9 000 kg at 250 and 5 400 kg at 230 per arroba; 1,5 % Funrural; the recorded advance
    EXPECT_DOUBLE_EQ(r->TotaisA().TotalGeral, 232800);
    EXPECT_DOUBLE_EQ(r->TotaisA().Funrural, 3492);
    EXPECT_DOUBLE_EQ(r->TotaisA().ValorTotalGeral, 232800 - 10000 - 3492);
    EXPECT_EQ(r->EmailPecuarista(), "vendedor@fazenda.com.br");
    int paginas = 0;
    const std::string t = pdfLido(*r, paginas);
    EXPECT_EQ(paginas, 1);
    if (t.empty())
        GTEST_SKIP() << "pdftotext not installed: texts not read back";
    for (const char* texto : {"Acerto", "Ordem Compra:", "501", "232.800,00", "219.308,00", "3.492,00", "10.000,00",
                              "Total Geral", "Funrural", "Adiantamento", "QUORVANT Software"})
        EXPECT_TRUE(contem(t, texto)) << texto << "\n" << t;
    delete r;
}

TEST_F(RelatorioAcerto, EveryTextIsDrawnWholeAndUfShowsTheTownsState)
{
    // 9 001 kg at 250 per arroba: a grand total with four decimals; the lot's cattle received from
    // the order's property, in a town of MS
    exec("UPDATE ZEPTA_PEC.LOTE_ABATE_PRECO SET PESO_LIQUIDO = 9001 WHERE ID_LOTE_ABATE = :l AND VALOR_UNITARIO = 250");
    exec("INSERT INTO ZEPTA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, ID_PROPRIEDADE_RURAL)"
         " SELECT 9901, O.ID_ORDEM_COMPRA_GADO, O.ID_PROPRIEDADE_RURAL FROM ZEPTA_PEC.ORDEM_COMPRA_GADO O"
         " WHERE O.ID_ORDEM_COMPRA_GADO = :o");
    exec("INSERT INTO ZEPTA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, QUANTIDADE)"
         " VALUES (9901, 9901, 30)");
    exec("INSERT INTO ZEPTA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, NUMERO_CURRAL,"
         " ID_ITEM_RECEBIMENTO_GADO, QUANTIDADE) VALUES (9901, :l, 3, 9901, 30)");
    const std::string uf =
        db().queryValue("SELECT C.UF FROM ZEPTA_PEC.ORDEM_COMPRA_GADO O, ZEPTA_PEC.PROPRIEDADE_RURAL P,"
                        " ZEPTA_FIN.CIDADE C WHERE O.ID_ORDEM_COMPRA_GADO = :o"
                        " AND P.ID_PROPRIEDADE_RURAL = O.ID_PROPRIEDADE_RURAL"
                        " AND C.ID_CIDADE = P.ID_CIDADE",
                        {{"o", db::Value(ordem)}})
            .asText();
    ASSERT_EQ(uf, "MS");
    const std::string cidade =
        db().queryValue("SELECT C.DESCRICAO FROM ZEPTA_PEC.ORDEM_COMPRA_GADO O, ZEPTA_PEC.PROPRIEDADE_RURAL P,"
                        " ZEPTA_FIN.CIDADE C WHERE O.ID_ORDEM_COMPRA_GADO = :o"
                        " AND P.ID_PROPRIEDADE_RURAL = O.ID_PROPRIEDADE_RURAL AND C.ID_CIDADE = P.ID_CIDADE",
                        {{"o", db::Value(ordem)}})
            .asText();
    abre();
    const auto cairo = rpt::makeCairoMeasurer();
    struct Caso {
        char layout;
        const char* total;
        const char* estado; // what "UF:" shows
    };
    for (const Caso& c : {Caso {'A', "232.816,6667", "Mato Grosso do Sul"}, Caso {'B', "232.816,67", "MS"}}) {
        SCOPED_TRACE(c.layout);
        exec(std::string("UPDATE ZEPTA_PEC.PARAMETROS SET LAYOUT_ACERTO = '") + c.layout +
             "' WHERE CODIGO_EMPRESA = 1");
        auto* r = relatorio();
        ASSERT_TRUE(r->PreparaRelatorio());
        for (const rpt::TextMeasurer* m : std::initializer_list<const rpt::TextMeasurer*> {&measurer, cairo.get()}) {
            std::set<std::string> textos;
            for (const rpt::Page& p : r->Monta(*m).pages)
                for (const rpt::DrawOp& op : p.ops)
                    if (auto* o = std::get_if<rpt::TextOp>(&op)) {
                        textos.insert(o->text);
                        if (o->w > 0) {
                            EXPECT_LE(m->width(o->font, o->text), o->w + 1e-6) << o->text;
                        }
                    }
            EXPECT_TRUE(textos.count(c.total)) << "the grand total, whole";
            EXPECT_TRUE(textos.count("UF:"));
            EXPECT_TRUE(textos.count(c.estado)) << "the town's state";
            EXPECT_TRUE(textos.count(cidade)) << "the town";
        }
        delete r;
    }
    // a state the registry does not hold still shows by its abbreviation
    exec("UPDATE ZEPTA_PEC.PARAMETROS SET LAYOUT_ACERTO = 'A' WHERE CODIGO_EMPRESA = 1");
    exec("DELETE FROM ZEPTA_MAT.ESTADO WHERE UF = 'MS'");
    auto* r = relatorio();
    ASSERT_TRUE(r->PreparaRelatorio());
    std::set<std::string> textos;
    for (const rpt::Page& p : r->Monta(measurer).pages)
        for (const rpt::DrawOp& op : p.ops)
            if (auto* o = std::get_if<rpt::TextOp>(&op))
                textos.insert(o->text);
    EXPECT_TRUE(textos.count("MS"));
    delete r;
}

TEST_F(RelatorioAcerto, LayoutAAddsTheCommissionAndFreightNotYetInvoiced)
{
    exec("UPDATE ZEPTA_PEC.PARAMETROS SET IMPR_FRETE_COMISS_DESPESA_GTA = 1 WHERE CODIGO_EMPRESA = 1");
    exec(
        "INSERT INTO ZEPTA_FIN.ESPECIE_COMISSAO (ID_ESPECIE_COMISSAO, DESCRICAO, OPERACAO) VALUES (1, 'Crédito', 'C')");
    exec("INSERT INTO ZEPTA_FIN.ESPECIE_COMISSAO (ID_ESPECIE_COMISSAO, DESCRICAO, OPERACAO) VALUES (2, 'Débito', 'D')");
    exec("INSERT INTO ZEPTA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO) VALUES (9901, :o)");
    // commission of the settlement: 500 credited, 100 debited, 999 already invoiced
    const char* const linha = "INSERT INTO ZEPTA_VEN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE,"
                              " TIPO_ENTIDADE, TIPO, ID_ESPECIE_COMISSAO, VALOR, DOCUMENTO, SEQUENCIAL_NOTA_SAIDA,"
                              " CODIGO_EMPRESA, ID_ACERTO) VALUES ";
    for (const char* valores :
         {"(1, 10, 'CG', 1, 500, NULL, NULL, 1, 901)", "(2, 10, 'CG', 2, 100, NULL, NULL, 1, 901)",
          "(3, 10, 'CG', 1, 999, NULL, 77, 1, 901)",
          // freight of the order's receipt; another receipt's is not this order's
          "(4, 7, 'FG', 1, 300, 9901, NULL, 1, NULL)", "(5, 7, 'FG', 1, 800, 9902, NULL, 1, NULL)"})
        exec(std::string(linha) + valores);
    abre();
    auto* r = relatorio();
    r->ckbInformaValorAdiantamento->UserClick();
    ASSERT_TRUE(r->PreparaRelatorio());
    EXPECT_DOUBLE_EQ(r->TotaisA().ValorTotalGeral, 232800 - 10000 - 3492 + 400 + 300);
    int paginas = 0;
    const std::string t = pdfLido(*r, paginas);
    delete r;
    if (t.empty())
        GTEST_SKIP() << "pdftotext not installed: texts not read back";
    for (const char* texto : {"Valor Comissão", "400,00", "Valor Frete", "300,00", "220.008,00"})
        EXPECT_TRUE(contem(t, texto)) << texto << "\n" << t;
}

TEST_F(RelatorioAcerto, LayoutBToPdfOneReceiptPerSequence)
{
    exec("UPDATE ZEPTA_PEC.PARAMETROS SET LAYOUT_ACERTO = 'B' WHERE CODIGO_EMPRESA = 1");
    abre();
    auto* r = relatorio();
    r->vIMPRIME_RECIBO_UNICO = 1;
    ASSERT_TRUE(r->PreparaRelatorio());
    ASSERT_EQ(r->Layout(), 'B');
    ASSERT_FALSE(r->Q_RelatorioB.IsEmpty());
    EXPECT_EQ(r->Q_RelatorioB.FieldByName("SEQUENCIA").AsFloat(), 0) << "one receipt";
    EXPECT_EQ(r->Q_RelatorioB.FieldByName("LOTE").AsString(), "501") << "no sequence suffix";
    int paginas = 0;
    const std::string t = pdfLido(*r, paginas);
    EXPECT_EQ(paginas, 1);
    if (t.empty())
        GTEST_SKIP() << "pdftotext not installed: texts not read back";
    // the typed advance (10 000,00 shown at opening), 1,5 % Funrural of 232 800,00
    for (const char* texto :
         {"Lote / Sequencia:", "501", "232.800,00", "Valor Líquido:", "219.308,00", "3.492,00", "Resumo por"})
        EXPECT_TRUE(contem(t, texto)) << texto << "\n" << t;
    delete r;
}

TEST_F(RelatorioAcerto, TheEmailIsQueuedWithThePdfAndTheLotsSlipFilesAndNothingLeftOnDisk)
{
    const double lote2 = novoLote(502);
    abre();
    auto* r = relatorio();
    zepta::LimpaClausulaIn(1);
    for (double l : {lote1, lote2, lote1})
        zepta::InsereClausulaIn(1, db::Value(l));
    r->vFILTRA_LOTE_ABATE = 1;
    r->chkRomaneioDoAbate->SetChecked(true);
    driver.Answer(ui::mrYes, "Deseja enviar o acerto para o email do Pecuarista?");
    r->B_Envia->UserClick();
    driver.VerifyAllUsed();
    ASSERT_EQ(linhas("ZEPTA.NOTIFICACAO"), 1);
    auto n = db().prepare("SELECT ID_PROCESSO_NOTIFICACAO, TIPO, REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, ENVIADO,"
                          " TABELA, CHAVE, CODIGO_EMPRESA, ID_NOTIFICACAO FROM ZEPTA.NOTIFICACAO");
    ASSERT_TRUE(n.step());
    EXPECT_EQ(n.value(0).asInteger(), 8);
    EXPECT_EQ(n.value(1).asText(), "E");
    EXPECT_EQ(n.value(2).asText(), "compras@zepta.com.br") << "no process sender: the company's";
    EXPECT_EQ(n.value(3).asText(), "vendedor@fazenda.com.br");
    EXPECT_FALSE(contem(n.value(4).asText(), "<")) << n.value(4).asText();
    EXPECT_TRUE(contem(n.value(5).asText(), "Prezado(a) ")) << n.value(5).asText();
    EXPECT_FALSE(contem(n.value(5).asText(), "<NOME_PECUARISTA>"));
    EXPECT_EQ(n.value(6).asInteger(), 0);
    EXPECT_EQ(n.value(7).asText(), "ZEPTA_PEC.LOTE_ABATE");
    EXPECT_EQ(n.value(9).asInteger(), 1);
    const std::string id = std::to_string(static_cast<long long>(ordem));
    auto a = db().prepare("SELECT NOME_ARQUIVO, ANEXO FROM ZEPTA.NOTIFICACAO_ANEXO WHERE ID_NOTIFICACAO = :n"
                          " ORDER BY ID_NOTIFICACAO_ANEXO");
    a.bind("n", n.value(10));
    std::vector<std::string> nomes;
    while (a.step()) {
        nomes.push_back(a.value(0).asText());
        const db::Value anexo = a.value(1);
        const db::Blob& blob = anexo.asBlob();
        const std::string bytes(blob.begin(), blob.end());
        EXPECT_FALSE(bytes.empty()) << nomes.back();
        EXPECT_FALSE(fs::exists(nomes.back())) << "not left in the current folder";
        if (nomes.size() == 1)
            EXPECT_EQ(bytes.substr(0, 4), "%PDF");
        else
            EXPECT_TRUE(contem(bytes, "TOTAL GERAL\r\n")) << "the default slip's text file";
    }
    // a lot twice under key 1 gives one file
    const std::vector<std::string> esperados = {
        "ACERTO_OC" + id + ".PDF",
        "ROMANEIO_DE_ABATE_ACERTO_OC" + id + "LOTE_" + std::to_string(static_cast<long long>(lote1)) + ".txt",
        "ROMANEIO_DE_ABATE_ACERTO_OC" + id + "LOTE_" + std::to_string(static_cast<long long>(lote2)) + ".txt"};
    EXPECT_EQ(nomes, esperados);
    delete r;
}

// A full disk while the report's PDF is written (empty or cut half-way): said so, and nothing is
// queued, nor any file left behind.
TEST_F(RelatorioAcerto, AFileNotWrittenWholeQueuesNoEmail)
{
    abre();
    for (std::size_t livre : {std::size_t {0}, std::size_t {1000}}) {
        SCOPED_TRACE(livre);
        auto* r = relatorio();
        r->chkRomaneioDoAbate->SetChecked(true);
        driver.Answer(ui::mrYes, "Deseja enviar o acerto para o email do Pecuarista?");
        std::string mostrado;
        driver.OnModal("F_Erro", [&](ui::TForm& f) {
            mostrado = f.FindComponent<ui::TMemo>("Memo1")->Text();
            f.Close();
        });
        {
            platform::sys::ScopedWriteLimit cheio(livre);
            r->B_Envia->UserClick();
        }
        driver.VerifyAllUsed();
        EXPECT_TRUE(contem(mostrado, "Não foi possível gravar o arquivo")) << mostrado;
        EXPECT_TRUE(contem(mostrado, "No space left on device")) << mostrado;
        EXPECT_EQ(linhas("ZEPTA.NOTIFICACAO"), 0);
        EXPECT_EQ(linhas("ZEPTA.NOTIFICACAO_ANEXO"), 0);
        delete r;
    }
}

TEST_F(RelatorioAcerto, WithLayoutHTheSlipIsOnePdfOfTheChosenLotsTitledRomaneoDeFaena)
{
    exec("INSERT INTO ZEPTA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, ID_ESPECIE_GADO,"
         " ID_CLASSIFICACAO_PESAGEM, CARCACA1, PESO1, CARCACA2, PESO2, ID_TIPIFICACAO_GADO, ID_QUALIDADE_CARCACA)"
         " VALUES (1, :l, 1, 1, 1, 120, 2, 118, 101, 1)");
    exec("UPDATE ZEPTA.CONFIG_ZEPTA SET LAYOUT_ROMANEIO_ORDEM_COMPRA = 'layout_h'");
    abre();
    auto* r = relatorio();
    const std::string id = std::to_string(static_cast<long long>(ordem));
    // the slip box off: the settlement's PDF only; on: the slip's PDF too
    std::string romaneio;
    for (const bool comRomaneio : {false, true}) {
        SCOPED_TRACE(comRomaneio);
        r->chkRomaneioDoAbate->SetChecked(comRomaneio);
        driver.Answer(ui::mrYes, "Deseja enviar o acerto para o email do Pecuarista?");
        r->B_Envia->UserClick();
        driver.VerifyAllUsed();
        auto a = db().prepare("SELECT NOME_ARQUIVO, ANEXO FROM ZEPTA.NOTIFICACAO_ANEXO WHERE ID_NOTIFICACAO ="
                              " (SELECT MAX(ID_NOTIFICACAO) FROM ZEPTA.NOTIFICACAO) ORDER BY ID_NOTIFICACAO_ANEXO");
        std::vector<std::string> nomes;
        while (a.step()) {
            nomes.push_back(a.value(0).asText());
            const db::Value anexo = a.value(1);
            romaneio.assign(anexo.asBlob().begin(), anexo.asBlob().end());
            EXPECT_EQ(romaneio.substr(0, 4), "%PDF") << nomes.back();
        }
        std::vector<std::string> esperados {"ACERTO_OC" + id + ".PDF"};
        if (comRomaneio)
            esperados.push_back("ROMANEIO_DE_ABATE_ACERTO_OC" + id + ".PDF");
        EXPECT_EQ(nomes, esperados);
    }
    EXPECT_FALSE(fs::exists("ROMANEIO_DE_ABATE_ACERTO_OC" + id + ".PDF")) << "not left in the current folder";
    delete r;
    const std::string t = zepta::test::TextoDoPdf(romaneio);
    if (t.empty())
        GTEST_SKIP() << "pdftotext not installed: texts not read back";
    for (const char* texto : {"Romaneo de Faena", "501", "120,00", "118,00", "238,00"})
        EXPECT_TRUE(contem(t, texto)) << texto << "\n" << t;
}

TEST_F(RelatorioAcerto, AMissingSenderOrRecipientIsRefusedAndNothingIsWritten)
{
    struct Caso {
        const char* nome;
        const char* sql;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"no recipient", "UPDATE ZEPTA_VEN.ENTIDADE SET E_MAIL = NULL",
         "Não existe e-mail cadastrado no cadastro do pecuarista! Verifique o e-mail configurado\r\nnos Dados Gerais "
         "da Entidade ou então e-mail do tipo \"Pessoal\" na relação de e-mails\r\ncadastrados."},
        {"no sender (checked first)", "UPDATE ZEPTA_FIS.EMPRESA SET E_MAIL_COMPRADOR = NULL",
         "É necessário configurar o e-mail do Setor de Compras. (Cadastro Empresa -> Parâmetros Internet ->  E-Mail "
         "Setor Compras)"},
    };
    abre();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(c.sql);
        auto* r = relatorio();
        driver.Answer(ui::mrYes, "Deseja enviar");
        driver.Answer(ui::mrOk, c.mensagem);
        r->B_Envia->UserClick();
        driver.VerifyAllUsed();
        EXPECT_EQ(driver.MessageTexts().back(), c.mensagem);
        EXPECT_EQ(linhas("ZEPTA.NOTIFICACAO"), 0);
        EXPECT_EQ(linhas("ZEPTA.NOTIFICACAO_ANEXO"), 0);
        delete r;
    }
}

} // namespace
