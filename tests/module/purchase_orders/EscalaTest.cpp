// The workspace's slaughter forecast closing and reopening and the rescheduling of an order,
// through their buttons and dialogs on the demo month.
#include "module/purchase_orders/workspace/U_OrdemCompraFecharPrevisaoEscala.h"
#include "module/purchase_orders/workspace/U_OrdemCompraReprogramar.h"
#include "platform/db/engine/Catalog.h"
#include "platform/sys/Clock.h"
#include "platform/sys/DateTime.h"
#include "platform/ui/Controls.h"
#include "tests/module/purchase_orders/TelaOrdemCompraFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace db = platform::db;
namespace ui = platform::ui;
namespace sys = platform::sys;
using namespace zepta::purchase_orders;

namespace {

class Escala : public zepta::test::TelaOrdemCompraTest {
protected:
    // The current order's line and slaughter day.
    double linha() { return tela->MainTable.FieldByName("ID_LINHA_PRODUCAO").AsFloat(); }
    sys::DateTime dia() { return sys::dateOf(tela->MainTable.FieldByName("Data Abate").AsDateTime()); }
    void situacaoDoDia(const char* situacao, double l, sys::DateTime d)
    {
        db().execute("UPDATE ZEPTA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = :s WHERE ID_LINHA_PRODUCAO = :l"
                     " AND TRUNC(DATA_ABATE) = :d",
                     {{"s", db::Value(situacao)}, {"l", db::Value(l)}, {"d", db::Value::date(d)}});
    }
    long long fechadas(double l, sys::DateTime d)
    {
        return db()
            .queryValue("SELECT COUNT(*) FROM ZEPTA_PEC.ESCALA_ORDEM_COMPRA WHERE ID_LINHA_PRODUCAO = :l"
                        " AND TRUNC(DATA_ABATE) = :d",
                        {{"l", db::Value(l)}, {"d", db::Value::date(d)}})
            .asInteger();
    }
    // Presses the forecast button on the order `atual`; `usuario` acts on the dialog and ends it.
    void previsao(std::function<void(TF_OrdemCompraFecharPrevisaoEscala&)> usuario)
    {
        marca(atual);
        driver.OnModal("F_OrdemCompraFecharPrevisaoEscala",
                       [usuario](ui::TForm& f) { usuario(static_cast<TF_OrdemCompraFecharPrevisaoEscala&>(f)); });
        tela->btnFecharPrevisao->UserClick();
        driver.VerifyAllUsed();
    }
    double atual = 0;
};

TEST_F(Escala, PrevisaoFechaComOsPedidosAcertadosEReabreSemLoteFechado)
{
    ASSERT_TRUE(tela->btnFecharPrevisao->Visible());
    const double id = vaiPara("PE");
    ASSERT_TRUE(tela->btnFecharPrevisao->Enabled());
    atual = id;
    const double l = linha();
    const sys::DateTime d = dia();
    db().execute("DELETE FROM ZEPTA_PEC.ESCALA_ORDEM_COMPRA");
    tela->B_Localiza->Click();
    marca(id);
    ASSERT_EQ(tela->btnFecharPrevisao->Caption(), "&Fechar Previsão Abate");

    // An order of the day still pending stops the closing; an empty date is asked for.
    previsao([&](TF_OrdemCompraFecharPrevisaoEscala& f) {
        EXPECT_EQ(f.btnFechar->Caption(), "&Fechar Previsão Abate");
        EXPECT_EQ(f.edtDataAbate->Date(), d);
        driver.Answer(ui::mrYes, "Deseja Fechar a Previsão da Escala de Abate?");
        driver.Answer(ui::mrOk, "É Necessário que todas as Ordens de Compra estejam fechadas");
        f.btnFechar->UserClick();
        EXPECT_TRUE(f.Visible());
        f.edtDataAbate->SetDate(0);
        driver.Answer(ui::mrOk, "É Necessário informar a Data do Abate!");
        f.btnFechar->UserClick();
        // A day without orders of the line.
        f.edtDataAbate->SetDate(d + 4000);
        driver.Answer(ui::mrYes, "Deseja Fechar");
        driver.Answer(ui::mrOk, "Não possui ordem de compra para esta data informada!");
        f.btnFechar->UserClick();
        f.B_Sair->UserClick();
    });
    EXPECT_EQ(fechadas(l, d), 0);

    // All settled: the day closes and the list shows it.
    situacaoDoDia("FE", l, d);
    previsao([&](TF_OrdemCompraFecharPrevisaoEscala& f) {
        driver.Answer(ui::mrYes, "Deseja Fechar");
        f.btnFechar->UserClick();
    });
    EXPECT_EQ(fechadas(l, d), 1);
    marca(id);
    EXPECT_EQ(tela->MainTable.FieldByName("SITUACAO_ESCALA_OC").AsString(), "F");
    EXPECT_EQ(tela->btnFecharPrevisao->Caption(), "&Reabrir Previsão Abate");

    // A closed lot of the day keeps it closed; without it the day reopens.
    db().execute("INSERT INTO ZEPTA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, DATA_FECHAMENTO)"
                 " VALUES (9901, :id, SYSDATE)",
                 {{"id", db::Value(id)}});
    previsao([&](TF_OrdemCompraFecharPrevisaoEscala& f) {
        EXPECT_EQ(f.btnFechar->Caption(), "&Reabrir Previsão Abate");
        driver.Answer(ui::mrYes, "Deseja Reabrir a Previsão da Escala de Abate?");
        driver.Answer(ui::mrOk, "Não é permitido reabrir a previsão de abate, pois a escala já está fechada! ");
        f.btnFechar->UserClick();
        driver.Answer(ui::mrNo, "Deseja Reabrir");
        f.btnFechar->UserClick();
        f.B_Sair->UserClick();
    });
    EXPECT_EQ(fechadas(l, d), 1);
    db().execute("DELETE FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = 9901");
    previsao([&](TF_OrdemCompraFecharPrevisaoEscala& f) {
        driver.Answer(ui::mrYes, "Deseja Reabrir");
        f.btnFechar->UserClick();
    });
    EXPECT_EQ(fechadas(l, d), 0);
    marca(id);
    EXPECT_EQ(tela->btnFecharPrevisao->Caption(), "&Fechar Previsão Abate");

    // The package's refusal is shown and the dialog stays open.
    previsao([&](TF_OrdemCompraFecharPrevisaoEscala& f) {
        f.btnFechar->SetCaption("&Reabrir Previsão Abate");
        driver.Answer(ui::mrYes, "Deseja Reabrir");
        driver.Answer(ui::mrOk, "Erro ao Fechar Escala: ");
        f.btnFechar->UserClick();
        EXPECT_TRUE(f.Visible());
        f.B_Sair->UserClick();
    });
}

TEST(EscalaRegras, FechamentoDaPrevisaoPorSituacaoDosPedidos)
{
    struct Caso {
        EntradaPrevisaoEscala e;
        const char* recusa; // empty: none
    } casos[] = {
        {{.Fechar = true, .Situacoes = {"FE", "AP", "RE", "CA"}, .LoteFechado = false}, ""},
        {{.Fechar = true, .Situacoes = {"FE", "PE"}, .LoteFechado = false}, "todas as Ordens"},
        {{.Fechar = true, .Situacoes = {"AC"}, .LoteFechado = false}, "todas as Ordens"},
        {{.Fechar = true, .Situacoes = {}, .LoteFechado = false}, "Não possui ordem"},
        {{.Fechar = false, .Situacoes = {"PE"}, .LoteFechado = false}, ""},
        {{.Fechar = false, .Situacoes = {"FE"}, .LoteFechado = true}, "escala já está fechada"},
        {{.Fechar = false, .Situacoes = {}, .LoteFechado = false}, "Não possui ordem"},
    };
    for (const Caso& c : casos) {
        const auto r = RecusaPrevisaoEscala(c.e);
        if (*c.recusa == '\0')
            EXPECT_FALSE(r.has_value());
        else
            ASSERT_TRUE(r.has_value()) << c.recusa;
        if (r) {
            EXPECT_NE(r->Mensagem.find(c.recusa), std::string::npos) << r->Mensagem;
        }
    }
}

TEST(EscalaRegras, ReprogramacaoRecusadaNaOrdemDasVerificacoes)
{
    const sys::DateTime hoje = sys::encodeDate(2026, 3, 10) + 0.6;
    const auto ontem = std::optional<sys::DateTime>(sys::encodeDate(2026, 3, 9));
    const auto dHoje = std::optional<sys::DateTime>(sys::encodeDate(2026, 3, 10));
    struct Caso {
        EntradaReprogramacao e;
        const char* recusa;
    } casos[] = {
        {{.NovaDataAbate = std::nullopt, .DataEmbarque = dHoje, .Hoje = hoje}, "informar a Nova Data de Abate"},
        {{.NovaDataAbate = ontem, .DataEmbarque = dHoje, .Hoje = hoje}, "Nova Data de Abate não pode ser menor"},
        {{.NovaDataAbate = dHoje, .DataEmbarque = std::nullopt, .Hoje = hoje}, "informar a Data Embarque"},
        {{.NovaDataAbate = dHoje, .DataEmbarque = ontem, .Hoje = hoje}, "Data Embarque não pode ser menor"},
        {{.NovaDataAbate = dHoje, .DataEmbarque = dHoje, .Hoje = hoje, .AbateIniciado = true}, "já foi iniciado"},
        {{.NovaDataAbate = dHoje,
          .DataEmbarque = dHoje,
          .Hoje = hoje,
          .AceiteNegociacaoFutura = true,
          .NegociacaoMercadoFuturo = true,
          .SituacaoNegociacao = "A"},
         "já foi aceita pelo produtor"},
        {{.NovaDataAbate = dHoje,
          .DataEmbarque = dHoje,
          .Hoje = hoje,
          .AceiteNegociacaoFutura = false,
          .NegociacaoMercadoFuturo = true,
          .SituacaoNegociacao = "A"},
         ""},
        {{.NovaDataAbate = dHoje, .DataEmbarque = dHoje, .Hoje = hoje}, ""}, // today passes both checks
    };
    for (const Caso& c : casos) {
        const auto r = RecusaReprogramacao(c.e);
        if (*c.recusa == '\0') {
            EXPECT_FALSE(r.has_value()) << r->Mensagem;
        } else {
            ASSERT_TRUE(r.has_value()) << c.recusa;
            EXPECT_NE(r->Mensagem.find(c.recusa), std::string::npos) << r->Mensagem;
            EXPECT_EQ(r->Tipo, ui::MsgDlgType::Error);
        }
    }
    EXPECT_FALSE(RecusaCaixaDisponivel(100, 100.004, hoje).has_value());
    EXPECT_EQ(RecusaCaixaDisponivel(100.01, 100, sys::encodeDate(2026, 3, 10))->Mensagem,
              "Não foi possível realizar a repromagração porque não há \"Caixa Disponível\" em 10/03/2026!");
    EXPECT_TRUE(RecusaCaixaDisponivel(1, std::nullopt, hoje).has_value());
}

class Reprogramacao : public Escala {
protected:
    void reprograma(sys::DateTime abate, sys::DateTime embarque, std::function<void()> respostas)
    {
        driver.OnModal("F_OrdemCompraReprogramar", [&](ui::TForm& f) {
            auto& r = static_cast<TF_OrdemCompraReprogramar&>(f);
            r.edtDataAbate->SetDate(abate);
            r.edtDataEmbarque->SetDate(embarque);
            respostas();
            r.btnReprogramar->UserClick();
            if (r.Visible())
                r.B_Sair->UserClick();
        });
        marca(atual);
        tela->btnReprogramar->UserClick();
        driver.VerifyAllUsed();
    }
    sys::DateTime gravadaAbate(double id)
    {
        return db()
            .queryValue("SELECT DATA_ABATE FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :id",
                        {{"id", db::Value(id)}})
            .asNumber();
    }
    // The order's payment forms: code and due date, by code.
    std::vector<std::pair<long long, sys::DateTime>> vencimentos(double id)
    {
        auto st = db().prepare("SELECT CODIGO_FORMA_PAGAMENTO, DATA FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA"
                               " WHERE ID_ORDEM_COMPRA_GADO = :id ORDER BY CODIGO_FORMA_PAGAMENTO");
        st.bind("id", db::Value(id));
        std::vector<std::pair<long long, sys::DateTime>> v;
        while (st.step())
            v.emplace_back(st.value(0).asInteger(), st.value(1).asNumber());
        return v;
    }
    double comFormas()
    {
        const double id = vaiPara("PE");
        atual = id;
        db().execute("DELETE FROM ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA WHERE ID_ORDEM_COMPRA_GADO = :id",
                     {{"id", db::Value(id)}});
        int n = 0;
        for (int codigo : {1, 3, 77}) // 77: not in the registry
            db().execute("INSERT INTO ZEPTA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA (ID_FORMA_PAGAMEN_ORDEM_COMPRA,"
                         " ID_ORDEM_COMPRA_GADO, CODIGO_FORMA_PAGAMENTO, DATA, PORCENTAGEM, VALOR_PARCELA)"
                         " VALUES (:k, :id, :c, TRUNC(SYSDATE), 33, 1000)",
                         {{"k", db::Value(97000 + ++n)}, {"id", db::Value(id)}, {"c", db::Value(codigo)}});
        return id;
    }
};

TEST_F(Reprogramacao, SemAlcadaMoveAOrdemEOsVencimentosPelosDiasDaForma)
{
    db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET ATIVA_ALCADA_COMPRA = 0");
    const double id = comFormas();
    const sys::DateTime hoje = sys::dateOf(sys::Clock::now());
    const sys::DateTime nova = hoje + 9;
    reprograma(nova, hoje + 8, [&] { driver.Answer(ui::mrYes, "Deseja mover a ordem de compra"); });
    EXPECT_EQ(gravadaAbate(id), nova);
    const auto v = vencimentos(id);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].second, nova); // 0 days
    EXPECT_EQ(v[1].second, nova + 60);
    EXPECT_EQ(v[2].second, nova); // no registry row: the slaughter date itself
    EXPECT_EQ(db().packageVariable("ZEPTA.PKG_RPL.G_ATIVO").asInteger(), 0);

    // Yesterday is refused, and a started slaughter too; nothing moves.
    reprograma(hoje - 1, hoje, [&] { driver.Answer(ui::mrOk, "A Nova Data de Abate não pode ser menor que HOJE!"); });
    db().execute("INSERT INTO ZEPTA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO) VALUES (9902, :id)",
                 {{"id", db::Value(id)}});
    db().execute("INSERT INTO ZEPTA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE) VALUES (1, 9902)");
    reprograma(hoje + 20, hoje + 19, [&] { driver.Answer(ui::mrOk, "O Abate da Ordem de Compra já foi iniciado!"); });
    EXPECT_EQ(gravadaAbate(id), nova);
}

TEST_F(Reprogramacao, ComAlcadaCadaParcelaPrecisaDoCaixaDoNovoDia)
{
    db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET ATIVA_ALCADA_COMPRA = 1");
    const double id = comFormas();
    const double antes = gravadaAbate(id);
    const sys::DateTime hoje = sys::dateOf(sys::Clock::now());
    // A Monday far ahead, so that its working days are known: no authority row yet.
    sys::DateTime nova = hoje + 400;
    while (sys::dayOfWeek(nova) != 2)
        nova += 1;
    reprograma(nova, nova - 1, [&] {
        driver.Answer(ui::mrYes, "Deseja mover");
        driver.Answer(ui::mrOk, "porque não há \"Caixa Disponível\"");
    });
    EXPECT_EQ(gravadaAbate(id), antes);

    const auto diaUtil = [&](sys::DateTime d) {
        return db()
            .queryValue("SELECT ZEPTA_FIN.PKG_FINANCEIRO.DIA_UTIL(1, :d) FROM DUAL", {{"d", db::Value::date(d)}})
            .asNumber();
    };
    for (sys::DateTime d : {diaUtil(nova), diaUtil(nova + 60)})
        db().execute("INSERT INTO ZEPTA_PEC.ALCADA_COMPRA_DIARIA (ID_ALCADA_COMPRA_DIARIA, CODIGO_EMPRESA, DATA,"
                     " CAIXA_PREVISTO, VALOR_COMPRADO, VALOR_FATURADO, CAIXA_DISPONIVEL)"
                     " VALUES (ZEPTA_PEC.SQ_ALCADA_COMPRA_DIARIA.NEXTVAL, 1, :d, 5000, 0, 0, 5000)",
                     {{"d", db::Value::date(d)}});
    reprograma(nova, nova - 1, [&] { driver.Answer(ui::mrYes, "Deseja mover"); });
    EXPECT_EQ(gravadaAbate(id), nova);
    const auto v = vencimentos(id);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].second, diaUtil(nova));
    EXPECT_EQ(v[1].second, diaUtil(nova + 60));
}

} // namespace

TEST_F(Reprogramacao, UmaFalhaQueNaoEDoBancoTambemDizFalhaAoReprogramarENadaMove)
{
    db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET ATIVA_ALCADA_COMPRA = 0");
    const double id = comFormas();
    const double antes = gravadaAbate(id);
    const sys::DateTime hoje = sys::dateOf(sys::Clock::now());
    // the replication switch fails with an error of its own, not the database's
    auto& catalogo = db::Catalog::global();
    const db::Routine original = *catalogo.find("ZEPTA.PKG_RPL.ENABLE_REPLICATION_MODE");
    catalogo.addProcedure(original.name, original.parameters,
                          [](db::RoutineCall&) -> db::Value { throw std::runtime_error("sem memória"); });
    struct Restaura {
        db::Catalog& c;
        const db::Routine& r;
        ~Restaura() { c.addProcedure(r.name, r.parameters, r.body); }
    } restaura {catalogo, original};
    bool aberto = false;
    driver.OnModal("F_OrdemCompraReprogramar", [&](ui::TForm& f) {
        auto& r = static_cast<TF_OrdemCompraReprogramar&>(f);
        r.edtDataAbate->SetDate(hoje + 9);
        r.edtDataEmbarque->SetDate(hoje + 8);
        driver.Answer(ui::mrYes, "Deseja mover a ordem de compra");
        driver.Answer(ui::mrOk, "Falha ao Reprogramar a Ordem de Compra!\rErro: sem memória");
        r.btnReprogramar->UserClick();
        aberto = r.Visible();
        r.B_Sair->UserClick();
    });
    marca(id);
    tela->btnReprogramar->UserClick();
    driver.VerifyAllUsed();
    EXPECT_TRUE(aberto) << "the dialog stays open";
    EXPECT_EQ(gravadaAbate(id), antes);
}
