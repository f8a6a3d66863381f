// The dataset-to-JSON tables: the sizes of their lists, the entries that are not plain texts, and
// how each kind of entry keeps its key, column and field.
#include "module/integrations/UDeDadosParaJSON.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace zepta::integrations;

std::vector<int> tamanhos(const std::vector<ListaDeDadosParaJSON>& t)
{
    std::vector<int> r;
    for (const auto& l : t)
        r.push_back(l.Count());
    return r;
}

// "list.key" (or "list.field" for an entry without a key) of every entry that is not a text.
std::map<std::string, TJSONTipoCampo> naoTextos(const std::vector<ListaDeDadosParaJSON>& t)
{
    std::map<std::string, TJSONTipoCampo> r;
    for (std::size_t i = 0; i < t.size(); ++i)
        for (int k = 0; k < t[i].Count(); ++k) {
            const auto& e = t[i][k];
            if (e.Dados->TipoDoCampoJSON() != tpString)
                r[std::to_string(i + 1) + "." + (e.Chave.empty() ? e.Dados->NomeColunaAPI() : e.Chave)] =
                    e.Dados->TipoDoCampoJSON();
        }
    return r;
}

TEST(DadosParaJSON, ListasDoBoletoTamanhosETipos)
{
    const auto& t = DadosBoletoParaJSON();
    EXPECT_EQ(tamanhos(t), (std::vector<int> {58, 1, 11, 10, 15}));
    EXPECT_EQ(naoTextos(t),
              (std::map<std::string, TJSONTipoCampo> {
                  {"1.VALOR", tpMoney},
                  {"2.TIPO_IMPRESSAO_PLUGBOLETO", tpInteger},
                  {"4.ContaValidacaoAtiva", tpBoolean},
                  {"4.ContaImpressaoAtualizada", tpBoolean},
                  {"5.ConvenioReiniciarDiariamente", tpBoolean},
                  {"5.ConvenioUtilizaVan", tpBoolean},
                  {"5.Conta", tpInteger},
                  {"5.ConvenioDensidaDeRemessa", tpInteger},
                  {"5.ConvenioNossoNumeroBanco", tpBoolean},
              }));
    // A column mapped to a field, a field without a column, a bare name.
    const auto& mapeada = t[0][0];
    EXPECT_EQ(mapeada.Chave, "LOCAL_PAGAMENTO");
    EXPECT_EQ(mapeada.Dados->NomeColunaDataSet(), "LOCAL_PAGAMENTO");
    EXPECT_EQ(mapeada.Dados->NomeColunaAPI(), "TituloLocalPagamento");
    const auto& semColuna = t[0][25];
    EXPECT_EQ(semColuna.Chave, "");
    EXPECT_EQ(semColuna.Dados->NomeColunaDataSet(), "");
    EXPECT_EQ(semColuna.Dados->NomeColunaAPI(), "TituloCodDesconto");
    const auto& nome = t[2][0];
    EXPECT_EQ(nome.Chave, "CedenteRazaoSocial");
    EXPECT_EQ(nome.Dados->NomeColunaDataSet(), "");
    EXPECT_EQ(nome.Dados->NomeColunaAPI(), "");
    EXPECT_EQ(t[0][57].Dados->NomeColunaAPI(), "TituloTipoCobranca");
}

TEST(DadosParaJSON, ListasDaRastreabilidadeTamanhosETipos)
{
    const auto& t = DadosRastreabilidadeParaJSON();
    EXPECT_EQ(tamanhos(t), (std::vector<int> {36, 3, 23, 5, 4, 4, 8, 4}));
    const auto tipos = naoTextos(t);
    const std::map<std::string, TJSONTipoCampo> esperados = {
        {"1.DATA_ABATE", tpDate},
        {"1.QUANTIDADE", tpInteger},
        {"1.DATA_NASCIMENTO_FORNECEDOR", tpDate},
        {"1.dt_alteracao_escala", tpDate},
        {"3.id_destino_mercado", tpNumeric},
        {"3.peso", tpNumeric},
        {"3.data_abate", tpDate},
        {"4.PESO", tpNumeric},
        {"5.PESO", tpNumeric},
        {"6.CARCACA", tpInteger},
        {"7.data_abate", tpDate},
        {"8.nr_lado", tpInteger},
    };
    for (const auto& [k, v] : esperados)
        EXPECT_EQ(tipos.count(k) ? tipos.at(k) : tpString, v) << k;
    // Eleven integers in the third list.
    int inteiros = 0;
    for (int k = 0; k < t[2].Count(); ++k)
        inteiros += t[2][k].Dados->TipoDoCampoJSON() == tpInteger;
    EXPECT_EQ(inteiros, 11);
    // The fifth list is the first four of the fourth.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(t[4][k].Dados->NomeColunaAPI(), t[3][k].Dados->NomeColunaAPI());
    EXPECT_EQ(t[5][3].Dados->NomeColunaAPI(), "in_nr_lote_abate");
}

} // namespace
