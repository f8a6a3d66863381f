// The cash availability dialog: the next seven working days of a company's daily purchase
// authority from a base date, days without a row as zeros, the footer sums, and the base date
// that may not go back before today. The server's day is fixed: Wednesday 5 March 2031.
#include "module/purchase_orders/order/U_DisponibilidadeCaixaDetalhe.h"
#include "platform/sys/Clock.h"
#include "platform/ui/data/GridView.h"
#include "tests/support/ModuloFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

namespace ui = platform::ui;
namespace sys = platform::sys;
using platform::db::Value;
using zepta::purchase_orders::TF_DisponibilidadeCaixaDetalhe;
using Dialogo = TF_DisponibilidadeCaixaDetalhe;

sys::DateTime Marco(int dia) { return sys::encodeDate(2031, 3, dia); }

class DisponibilidadeCaixa : public zepta::test::ModuloTest {
protected:
    void SetUp() override
    {
        ModuloTest::SetUp();
        // Tuesday the 11th is a holiday of every company, Wednesday the 12th one of company 2 only.
        db().execute("INSERT INTO ZEPTA_FIN.FERIADO (CODIGO_EMPRESA, DATA, DESCRICAO) VALUES (NULL, :d, 'Feriado')",
                     {{"d", Value::date(Marco(11))}});
        db().execute("INSERT INTO ZEPTA_FIN.FERIADO (CODIGO_EMPRESA, DATA, DESCRICAO) VALUES (2, :d, 'Municipal')",
                     {{"d", Value::date(Marco(12))}});
    }

    void alcada(int empresa, int dia, Value previsto, Value comprado, Value faturado, Value disponivel)
    {
        db().execute("INSERT INTO ZEPTA_PEC.ALCADA_COMPRA_DIARIA (ID_ALCADA_COMPRA_DIARIA, CODIGO_EMPRESA, DATA,"
                     " CAIXA_PREVISTO, VALOR_COMPRADO, VALOR_FATURADO, CAIXA_DISPONIVEL) VALUES"
                     " (ZEPTA_PEC.SQ_ALCADA_COMPRA_DIARIA.NEXTVAL, :e, :d, :p, :c, :f, :x)",
                     {{"e", Value(empresa)},
                      {"d", Value::date(Marco(dia))},
                      {"p", previsto},
                      {"c", comprado},
                      {"f", faturado},
                      {"x", disponivel}});
    }

    // The dialog as the order detail opens it; `usuario` acts on it while it is shown and ends it.
    void consulta(double empresa, sys::DateTime base, std::function<void(Dialogo&)> usuario)
    {
        driver.OnModal("F_DisponibilidadeCaixaDetalhe", [usuario](ui::TForm& f) {
            usuario(static_cast<Dialogo&>(f));
            f.Close();
        });
        TF_DisponibilidadeCaixaDetalhe::Consulta(nullptr, empresa, base);
        EXPECT_EQ(zepta::purchase_orders::F_DisponibilidadeCaixaDetalhe, nullptr) << "released after the show";
    }

    sys::ScopedClock relogio {Marco(5) + 0.4};
};

// One grid row: the day of March and its shown texts.
struct Linha {
    int dia;
    std::string previsto, comprado, faturado, total, disponivel;
};

TEST_F(DisponibilidadeCaixa, FridayListsItAndTheNextSixWorkingDaysWithZerosWhereNoRow)
{
    alcada(1, 7, Value(250000.0), Value(100000.0), Value(50000.5), Value(99999.5));
    alcada(1, 10, Value(1000.0), Value::null(), Value(20.0), Value(980.0));
    alcada(1, 13, Value(3000.0), Value(1000.0), Value(0.0), Value(2000.0));
    alcada(1, 18, Value(700.0), Value(700.0), Value(0.0), Value(0.0));
    // Not shown: a Saturday, the holiday, the eighth working day, another company's day.
    alcada(1, 8, Value(9.0), Value(9.0), Value(9.0), Value(9.0));
    alcada(1, 11, Value(9.0), Value(9.0), Value(9.0), Value(9.0));
    alcada(1, 19, Value(9.0), Value(9.0), Value(9.0), Value(9.0));
    alcada(2, 12, Value(9.0), Value(9.0), Value(9.0), Value(9.0));

    const std::vector<Linha> esperado = {
        {7, "250.000,00", "100.000,00", "50.000,50", "150.000,50", "99.999,50"},
        {10, "1.000,00", "0,00", "20,00", "20,00", "980,00"},
        {12, "0,00", "0,00", "0,00", "0,00", "0,00"},
        {13, "3.000,00", "1.000,00", "0,00", "1.000,00", "2.000,00"},
        {14, "0,00", "0,00", "0,00", "0,00", "0,00"},
        {17, "0,00", "0,00", "0,00", "0,00", "0,00"},
        {18, "700,00", "700,00", "0,00", "700,00", "0,00"},
    };
    consulta(1, Marco(7) + 0.6, [&](Dialogo& d) {
        EXPECT_EQ(d.Caption(), "Detalhes Disponibilidade Caixa para os próximos 7 dias úteis");
        auto& v = *d.grd_AlcadaCompraDiariaDBBandedTableView1;
        const std::vector<ui::TcxGridDBBandedColumn*> valores = {
            d.grd_AlcadaCompraDiariaDBBandedTableView1CAIXA_PREVISTO,
            d.grd_AlcadaCompraDiariaDBBandedTableView1VALOR_COMPRADO,
            d.grd_AlcadaCompraDiariaDBBandedTableView1VALOR_FATURADO,
            d.grd_AlcadaCompraDiariaDBBandedTableView1VALOR_TOTAL,
            d.grd_AlcadaCompraDiariaDBBandedTableView1CAIXA_DISPONIVEL};
        ASSERT_EQ(v.RowCount(), int(esperado.size()));
        for (int r = 0; r < v.RowCount(); ++r) {
            const Linha& e = esperado[size_t(r)];
            EXPECT_EQ(v.Value(r, *d.grd_AlcadaCompraDiariaDBBandedTableView1DATA).asDate(), Marco(e.dia)) << r;
            const std::string textos[] = {e.previsto, e.comprado, e.faturado, e.total, e.disponivel};
            for (size_t c = 0; c < valores.size(); ++c)
                EXPECT_EQ(v.DisplayText(r, *valores[c]), textos[c]) << "day " << e.dia << ", " << valores[c]->Caption();
        }
        const std::string somas[] = {"254.700,00", "101.700,00", "50.020,50", "151.720,50", "102.979,50"};
        for (size_t c = 0; c < valores.size(); ++c)
            EXPECT_EQ(v.FooterText(*valores[c]), somas[c]) << valores[c]->Caption();
        EXPECT_EQ(v.Bands(valores[1]->Position.BandIndex).Caption, "Valor a Pagar");
        EXPECT_FALSE(d.grd_AlcadaCompraDiariaDBBandedTableView1ALCADA_COMPRA->Visible());
        EXPECT_FALSE(v.CanEditCell(*valores[0]));
    });
}

TEST_F(DisponibilidadeCaixa, ABaseDateBeforeTodayGoesBackToTodayWithTheWarning)
{
    db().execute("BEGIN ZEPTA.PKG_ZEPTA.SET_EMPRESA(1); END;");
    alcada(1, 5, Value(10.0), Value(0.0), Value(0.0), Value(10.0));
    alcada(1, 4, Value(99.0), Value(0.0), Value(0.0), Value(99.0));

    auto* d = ui::TForm::Create<TF_DisponibilidadeCaixaDetalhe>(nullptr);
    EXPECT_EQ(d->vCodigoEmpresa, 1) << "the connection's company";
    EXPECT_EQ(d->cxDatalInicioVigencia->Date(), Marco(5)) << "the server's day";

    driver.OnModal("F_DisponibilidadeCaixaDetalhe", [&](ui::TForm&) {
        auto* data = d->cxDatalInicioVigencia;
        struct Caso {
            std::string digitado;
            bool aviso;
            sys::DateTime fica;
        };
        for (const Caso& c : {Caso {"04/03/2031", true, Marco(5)}, Caso {"05/03/2031", false, Marco(5)},
                              Caso {"06/03/2031", false, Marco(6)}, Caso {"01/01/2020", true, Marco(5)}}) {
            if (c.aviso)
                driver.Answer(ui::mrOk, "A Data Base não pode ser menor que a data de hoje!");
            const size_t mensagens = driver.MessageTexts().size();
            ASSERT_TRUE(d->FocusControl(data));
            data->UserSetText(c.digitado);
            EXPECT_EQ(driver.MessageTexts().size(), mensagens) << "no warning while typing";
            d->B_Localiza->UserClick();
            EXPECT_EQ(driver.MessageTexts().size(), mensagens + (c.aviso ? 1 : 0)) << c.digitado;
            EXPECT_EQ(data->Date(), c.fica) << c.digitado;
            EXPECT_EQ(d->Q_AlcadaCompraDiaria.FieldByName("DATA").AsDateTime(), c.fica) << "searched from there";
        }
        d->Close();
    });
    d->ShowModal();
    d->Free();
}

} // namespace
