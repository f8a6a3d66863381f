// The carcass weighings of the demo lot in real windows, for a person to use (not run by the test
// suite):
//     DISPLAY=:N ZEPTA_TEST_DATA=tests/data build/tests/module/qt_views/mostra_pesagens
// First the generation dialog on the lot (two scale weighings already there, numbered up to 40),
// then the reclassification of the lot's weighings, whose "&Encerrar Lote" asks for the dead
// animals (dead in transit typed 102, in sequestration 103; one dead head in the corrals). The
// weighings and the lot are printed at the end.
#include "module/purchase_orders/lots/U_GeraPesagemCarcaca.h"
#include "module/purchase_orders/lots/U_ReclassificacaoPesagens.h"
#include "tests/module/qt_views/MostraNaTela.h"

#include <gtest/gtest.h>

namespace {

namespace ui = platform::ui;
namespace db = platform::db;
using namespace zepta::purchase_orders;

class MostraPesagens : public zepta::test::MostraNaTela {
protected:
    std::vector<std::string> ArquivosDemo() const override
    {
        return {"ordem_compra.sql", "ordem_compra_detalhe.sql", "ordem_compra_lotes.sql"};
    }
};

TEST_F(MostraPesagens, NaTela)
{
    const double lote = db().queryValue("SELECT MIN(ID_LOTE_ABATE) FROM ZEPTA_PEC.LOTE_ABATE").asNumber();
    const db::Binds l {{"l", db::Value(lote)}};
    // the quality and typing every generated carcass gets, and the typing of sequestration deaths
    db().execute("INSERT INTO ZEPTA_PEC.QUALIDADE_CARCACA (ID_QUALIDADE_CARCACA, DESCRICAO) VALUES (24, 'NORMAL')");
    db().execute(
        "INSERT INTO ZEPTA_PEC.TIPIFICACAO_GADO (ID_TIPIFICACAO_GADO, DESCRICAO, ATIVO) VALUES (54, 'PADRÃO', 1)");
    db().execute(
        "INSERT INTO ZEPTA_PEC.TIPIFICACAO_GADO (ID_TIPIFICACAO_GADO, DESCRICAO, ATIVO) VALUES (103, 'SEQ', 1)");
    db().execute("UPDATE ZEPTA_PEC.PARAMETROS SET TIPIFICACAO_MORTOS = 102, TIPIFICACAO_SEQUESTRO = 103,"
                 " INFORMAR_ANIMAIS_MORTOS = 1");
    db().execute("UPDATE ZEPTA_PEC.LOTE_ABATE SET DATA_ENCERRAMENTO = NULL WHERE ID_LOTE_ABATE = :l", l);
    for (const char* c : {"37, 38, 100, 101, 102", "39, 40, 90, 91, 101"})
        db().execute(std::string("INSERT INTO ZEPTA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE,"
                                 " ID_ESPECIE_GADO, ID_CLASSIFICACAO_PESAGEM, ID_QUALIDADE_CARCACA, CARCACA1, CARCACA2,"
                                 " PESO1, PESO2, ID_TIPIFICACAO_GADO, MODIFICADO)"
                                 " VALUES (ZEPTA_PEC.SQ_CARCACA_PESAGEM.NEXTVAL, :l, 1, 1, 1, ") +
                         c + ", 0)",
                     l);
    db().execute("INSERT INTO ZEPTA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, NUMERO_CURRAL,"
                 " QUANTIDADE, QUANTIDADE_MORTO) VALUES (ZEPTA_PEC.SQ_LOTE_ABATE_CURRAL.NEXTVAL, :l, 4, 20, 1)",
                 l);
    ui::TForm* gera = GeraPesagemDemonstracao(nullptr);
    gera->ShowModal();
    gera->Free();
    const double empresa =
        db().queryValue("SELECT O.CODIGO_EMPRESA FROM ZEPTA_PEC.LOTE_ABATE L, ZEPTA_PEC.ORDEM_COMPRA_GADO O"
                        " WHERE O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO AND L.ID_LOTE_ABATE = :l",
                        l)
            .asNumber();
    auto* r = ui::TForm::Create<TF_ReclassificacaoPesagens>(nullptr);
    r->Prepara({.IdLote = lote, .Empresa = empresa, .InformarAnimaisMortos = true});
    r->ShowModal();
    r->Free();
    Imprime("SELECT ID_CARCACA_PESAGEM, CARCACA1, CARCACA2, PESO1, PESO2, ID_CLASSIFICACAO_PESAGEM,"
            " ID_QUALIDADE_CARCACA, ID_TIPIFICACAO_GADO, ID_ESPECIE_GADO, NVL(ORIGEM, '-'), MODIFICADO"
            " FROM ZEPTA_PEC.CARCACA_PESAGEM ORDER BY ID_CARCACA_PESAGEM");
    Imprime("SELECT ID_LOTE_ABATE, DATA_INICIO, DATA_ENCERRAMENTO, QTDE_MORTOS_VIAGEM, QTDE_MORTOS_SEQUESTRO"
            " FROM ZEPTA_PEC.LOTE_ABATE ORDER BY ID_LOTE_ABATE");
}

} // namespace
