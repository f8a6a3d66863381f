// The header fields of the order detail on the demo month: a typed code left through the
// scripted driver (found, not found, inactive, not in its role), F3 opening the search dialog
// and its choice running the same exit step, and the destination and responsible checks.
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/frame/U_Library.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"
#include "tests/support/ModuloFixture.h"

namespace db = platform::db;
namespace ui = platform::ui;
using namespace zepta::purchase_orders;

namespace {

class Cabecalho : public zepta::test::ModuloTest {
protected:
    TF_OrdemCompra* tela = nullptr;
    TF_OrdemCompraDetalhe* d = nullptr;

    void antesDeSincronizar() override
    {
        carregaDemoCalendario();
        zepta::test::loadDemoCalendar(folder(), "ordem_compra_detalhe.sql");
        zepta::frame::DefineCriacaoOrdemCompra(CriaOrdemCompra);
    }
    void SetUp() override
    {
        ModuloTest::SetUp();
        // The demo's assessors are 3001-3003, its sellers 2001-2006; 3003 made inactive.
        db().execute("UPDATE ZEPTA_VEN.ENTIDADE SET ATIVA = 0 WHERE CODIGO_ENTIDADE = 3003");
        zepta::frame::Ex_F_OrdemCompra(false);
        ASSERT_NE(F_OrdemCompra, nullptr);
        tela = F_OrdemCompra;
        ASSERT_TRUE(tela->MainTable.Locate("Situação", db::Variant("PE")));
        ui::Application().CreateForm(F_OrdemCompraDetalhe);
        d = F_OrdemCompraDetalhe;
        d->PreparaAlteracao(tela->MainTable);
        d->ShowForm();
    }
    void TearDown() override
    {
        if (d != nullptr) {
            tela->MainTable.Cancel();
            d->Free();
        }
        ModuloTest::TearDown();
    }
    db::Field& campo(const char* nome) { return tela->MainTable.FieldByName(nome); }
    // Types the text into the edit and leaves it for `proximo`; true when the focus left.
    bool digitaESai(ui::TDBEdit* edit, const std::string& texto, ui::TWinControl* proximo)
    {
        edit->SetFocus();
        edit->UserSetText(texto);
        proximo->SetFocus();
        return !edit->Focused();
    }
};

TEST_F(Cabecalho, AssessorExitFillsTheNameOrRefusesByTheEntitysStateAndRole)
{
    struct Caso {
        const char* codigo;
        const char* mensagem;  // empty: none
        bool sai;
        const char* codigoDepois;
        const char* nome;
    } casos[] = {
        {"3001", "", true, "3001", "Carlos Assessor Pecuário"},
        {"9999", "encontra-se inativado", false, "9999", nullptr},
        {"3003", "Esse Assessor Pecuário encontra-se inativado", false, "3003", nullptr},
        {"2004", "não é um assessor valido", true, "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        driver.ClearRecord();
        if (*c.mensagem)
            driver.Answer(ui::mrOk, c.mensagem);
        EXPECT_EQ(digitaESai(d->DBEdit1, c.codigo, d->DBEdit4), c.sai);
        EXPECT_EQ(campo("Código Assessor").AsString(), c.codigoDepois);
        if (c.nome != nullptr)
            EXPECT_EQ(campo("Assessor Pecuário").AsString(), c.nome);
        EXPECT_EQ(driver.Messages().size(), *c.mensagem ? 1u : 0u);
        driver.VerifyAllUsed();
        if (!c.sai)
            d->DBEdit1->UserSetText("");
    }
}

TEST_F(Cabecalho, F3InTheSellerFieldOpensTheSearchAndItsChoiceRunsTheExitStep)
{
    std::vector<double> oferecidos;
    driver.OnModal("F_PesquisaGlobal5", [&](ui::TForm& f) {
        auto& p = static_cast<zepta::forms::TF_PesquisaGlobal5&>(f);
        for (p.Query.First(); !p.Query.Eof(); p.Query.Next())
            oferecidos.push_back(p.Query.FieldByName("Entidade").AsFloat());
        ASSERT_TRUE(p.Query.Locate("Entidade", db::Variant(2001.0)));
        p.B_OK->UserClick();
    });
    d->DBEdit2->SetFocus();
    d->PressKey(ui::VK_F3);
    EXPECT_EQ(oferecidos, (std::vector<double>{2001, 2002, 2003, 2004, 2005, 2006})) << "sellers only";
    EXPECT_EQ(campo("Código Pecuarista").AsFloat(), 2001);
    EXPECT_EQ(campo("Pecuarista").AsString(), "Antônio Ferreira de Souza");
    EXPECT_EQ(campo("PREVIDENCIA").AsString(), "Contribuinte Individual");
    EXPECT_EQ(campo("ID_ENTIDADE_PROPRIETARIO").AsFloat(),
              db().queryValue("SELECT ID_ENTIDADE FROM ZEPTA_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = 2001").asNumber());
}

TEST_F(Cabecalho, DestinationNotFoundEmptiesTheFieldWithoutKeepingTheFocus)
{
    EXPECT_TRUE(digitaESai(d->DBEdt_Procedencia, "UE", d->DBEdit4));
    EXPECT_EQ(campo("ID_DESTINO_ABATE").AsFloat(), 2);
    EXPECT_EQ(campo("EXIGE_CONFERENCIA_ASSINATURA").AsFloat(), 1);
    EXPECT_EQ(campo("DESCRICAO_DESTINO_ABATE").AsString(), "União Europeia");

    driver.Answer(ui::mrOk, "Sigla não cadastrada ou inativa!!");
    digitaESai(d->DBEdt_Procedencia, "XX", d->DBEdit4);
    driver.VerifyAllUsed();
    EXPECT_TRUE(campo("SIGLA").IsNull());
    EXPECT_EQ(campo("EXIGE_CONFERENCIA_ASSINATURA").AsFloat(), 0);
    EXPECT_TRUE(campo("DESCRICAO_DESTINO_ABATE").IsNull());
}

TEST_F(Cabecalho, ResponsibleExitTestsTheResponsiblesOwnActiveFlag)
{
    d->HabilitaResponsavelAbate("T");
    ASSERT_TRUE(d->PNL_ResponsavelAbate->Visible());
    // An active responsible is accepted whatever the seller's flag.
    db().execute("UPDATE ZEPTA_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = :id",
                 {{"id", db::Value(campo("ID_ENTIDADE_PROPRIETARIO").AsFloat())}});
    EXPECT_TRUE(digitaESai(d->DBEDT_ResponsavelAbate, "2004", d->DBEdit4));
    EXPECT_EQ(campo("RESPONSAVEL_ABATE").AsString(), "Marta Oliveira Campos");

    driver.Answer(ui::mrOk, "Esse Pecuarista encontra-se inativado");
    EXPECT_FALSE(digitaESai(d->DBEDT_ResponsavelAbate, "3003", d->DBEdit4));
    driver.VerifyAllUsed();

    driver.Answer(ui::mrOk, "Responsável não encontrado, ou não cadastrado");
    EXPECT_FALSE(digitaESai(d->DBEDT_ResponsavelAbate, "9999", d->DBEdit4));
    driver.VerifyAllUsed();
    EXPECT_TRUE(campo("CODIGO_RESPONSAVEL_ABATE").IsNull());
}

} // namespace
