// The main screen's filter dialog: its criteria as the list query's bound parameters (a literal
// table), and on the screen: a seller box locking the other, an assessor without the relationship
// refused, and the list narrowed to what the database counts for the criteria.
#include "module/purchase_orders/workspace/U_OrdemCompraPesquisa.h"
#include "tests/module/purchase_orders/TelaOrdemCompraFixture.h"

#include <gtest/gtest.h>

namespace {

namespace ui = platform::ui;
using namespace zepta::purchase_orders;

std::string Texto(const std::vector<ParametroPesquisa>& ps)
{
    std::string t;
    for (const ParametroPesquisa& p : ps)
        t += p.Nome + "=" + (p.EhTexto ? "'" + p.Texto + "'" : std::to_string(static_cast<long long>(p.Numero))) + " ";
    return t;
}

TEST(ParametrosPesquisa, CriteriosViramParametrosDaLista)
{
    struct Caso {
        CriteriosPesquisa c;
        const char* esperado;
    } casos[] = {
        // Defaults: Recebidas only, no date condition, the period is today.
        {{.Hoje = 100},
         "ASSESSOR=0 PROPRIETARIO=0 PROPRIETARIO_NOTA=0 ID_ESPECIE_GADO=0 ID_ORDEM_COMPRA_GADO=0 DATA_INICIO=100 "
         "DATA_FIM=100 ORDEM_COMPRA=0 ABATE=0 FECHAMENTO=0 EMISSAO=0 SITUACAO1='' SITUACAO2='' SITUACAO3='RE' "
         "SITUACAO4='' SITUACAO5='' SITUACAO6='' "},
        // The invoice's seller, a species, closing dates, every situation but cancelled.
        {{.Assessor = 7,
          .Proprietario = 9,
          .ProprietarioNota = true,
          .Especie = 2,
          .Ordem = 21,
          .ComData = true,
          .TipoData = 2,
          .Inicio = 90,
          .Fim = 95,
          .Hoje = 100,
          .Situacoes = {true, true, true, true, true, false}},
         "ASSESSOR=7 PROPRIETARIO=9 PROPRIETARIO_NOTA=1 ID_ESPECIE_GADO=2 ID_ORDEM_COMPRA_GADO=21 DATA_INICIO=90 "
         "DATA_FIM=95 ORDEM_COMPRA=0 ABATE=0 FECHAMENTO=1 EMISSAO=0 SITUACAO1='PE' SITUACAO2='FE' SITUACAO3='RE' "
         "SITUACAO4='AC' SITUACAO5='AP' SITUACAO6='' "},
        // A period half given counts as none; no situation ticked lists nothing.
        {{.ComData = true, .TipoData = 0, .Inicio = 90, .Hoje = 100, .Situacoes = {}},
         "ASSESSOR=0 PROPRIETARIO=0 PROPRIETARIO_NOTA=0 ID_ESPECIE_GADO=0 ID_ORDEM_COMPRA_GADO=0 DATA_INICIO=100 "
         "DATA_FIM=100 ORDEM_COMPRA=1 ABATE=0 FECHAMENTO=0 EMISSAO=0 SITUACAO1='' SITUACAO2='' SITUACAO3='' "
         "SITUACAO4='' SITUACAO5='' SITUACAO6='' "},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Texto(ParametrosPesquisa(c.c)), c.esperado);
}

class PesquisaNaTela : public zepta::test::TelaOrdemCompraTest {
protected:
    TF_OrdemCompraPesquisa& abre()
    {
        tela->B_Pesquisa_Principal->UserClick();
        EXPECT_NE(F_OrdemCompraPesquisa, nullptr);
        EXPECT_TRUE(F_OrdemCompraPesquisa->Visible()) << "shown without blocking";
        return *F_OrdemCompraPesquisa;
    }
    long long conta(const std::string& condicao)
    {
        return db()
            .queryValue("SELECT COUNT(*) FROM ZEPTA_PEC.ORDEM_COMPRA_GADO C WHERE C.CODIGO_EMPRESA = 1 AND"
                        " C.TIPO_REGISTRO = 'C' AND C.ID_LINHA_PRODUCAO = " +
                        std::to_string(static_cast<long long>(tela->LinhaSelecionada())) + " AND " + condicao)
            .asInteger();
    }
};

TEST_F(PesquisaNaTela, VendedorTravaOOutroAssessorInvalidoRecusadoEListaFiltrada)
{
    ASSERT_TRUE(tela->B_Pesquisa_Principal->Enabled());
    TF_OrdemCompraPesquisa& p = abre();
    EXPECT_EQ(p.Label6->Caption(), "");
    EXPECT_EQ(p.DBLookupComboBox1->Text(), "<Todas>");
    EXPECT_FALSE(p.RadioGroup1->Enabled());

    // A seller of the order locks the invoice's seller, and 0 frees it again.
    p.NumEdit5->SetValue(2001);
    p.NumEdit5->OnExit(p.NumEdit5);
    EXPECT_FALSE(p.NumEdit1->Enabled());
    EXPECT_FALSE(p.SpeedButton4->Enabled());
    EXPECT_FALSE(p.Label7->Caption().empty());
    p.NumEdit5->SetValue(0);
    p.NumEdit5->OnExit(p.NumEdit5);
    EXPECT_TRUE(p.NumEdit1->Enabled());
    EXPECT_EQ(p.Label7->Caption(), "<Todos>");

    // A seller is no assessor.
    driver.Answer(ui::mrOk, "O Código selecionado não é um assessor válido! ");
    p.NumEdit4->SetValue(2001);
    p.NumEdit4->OnExit(p.NumEdit4);
    EXPECT_EQ(p.NumEdit4->Value(), 0);
    EXPECT_EQ(p.Label6->Caption(), "");

    // Pending and closed orders of the seller, whatever their dates.
    const double vendedor =
        db().queryValue("SELECT ID_ENTIDADE FROM ZEPTA_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = 2001").asNumber();
    const long long esperadas =
        conta("C.SITUACAO IN ('PE', 'FE') AND C.ID_ENTIDADE_PROPRIETARIO = " + std::to_string((long long)vendedor));
    ASSERT_GT(esperadas, 0);
    p.NumEdit5->SetValue(2001);
    p.NumEdit5->OnExit(p.NumEdit5);
    p.CheckBox1->SetChecked(true);
    p.CheckBox2->SetChecked(true);
    p.CheckBox3->SetChecked(false);
    p.SpeedButton1->UserClick();
    EXPECT_EQ(tela->MainTable.RecordCount(), esperadas);
    EXPECT_EQ(tela->MainTable.ParamByName("PROPRIETARIO").AsFloat(), vendedor);

    // No situation: nothing listed; the date box with "Fechamento" leaves out orders not closed.
    for (ui::TCheckBox* c : {p.CheckBox1, p.CheckBox2})
        c->SetChecked(false);
    p.SpeedButton1->UserClick();
    EXPECT_EQ(tela->MainTable.RecordCount(), 0);
    p.CheckBox7->UserClick();
    EXPECT_TRUE(p.RadioGroup1->Enabled());
    EXPECT_NE(p.WimbelDateTimeEdit1->Date(), 0);
    p.RadioGroup1->SetItemIndex(2);
    p.CheckBox1->SetChecked(true);
    p.SpeedButton1->UserClick();
    EXPECT_EQ(tela->MainTable.RecordCount(), 0) << "pending orders have no closing date";

    // The screen's refresh brings the default criteria back.
    tela->B_Localiza->UserClick();
    EXPECT_EQ(tela->MainTable.ParamByName("PROPRIETARIO").AsFloat(), 0);
    EXPECT_EQ(tela->MainTable.ParamByName("SITUACAO1").AsString(), "PE");
}

} // namespace
