// The payment-modality screen in a real window, for a person to use (not run by the test suite):
//     DISPLAY=:N ZEPTA_TEST_DATA=tests/data build/tests/module/qt_views/mostra_modalidade
// A stored title of 1000 of the demo supplier, banks 1, 33, 41, 237 ("CNAB 240", or the layout that
// ZEPTA_LEIAUTE_BRADESCO names, "PAGFOR" for the older tab), 341, 356, 399, 409, 422, 637 and 756 set up for electronic
// payment, Bradesco's default bar-code type laid out as two fields (its slips show a field grid), and the
// screen opened for a new row; the stored rows are printed at the end.
#include "module/payables/modality/U_TituloPagarModalidade.h"
#include "module/payables/titles/TituloPagarModalidades.h"
#include "module/payables/titles/U_Titulo_Pagar.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"
#include "tests/module/qt_views/MostraNaTela.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

namespace ui = platform::ui;
using namespace zepta::payables;

class MostraModalidade : public zepta::test::MostraNaTela { };

TEST_F(MostraModalidade, NaTela)
{
    for (const char* b :
         {"(1, 'Banco do Brasil', 'CNAB 240')", "(33, 'Santander', 'CNAB 240')", "(41, 'Banrisul', 'CNAB 240')",
          "(237, 'Bradesco', 'CNAB 240')", "(341, 'Itaú', 'SISPAG')", "(356, 'Banco Real', 'CNAB 240')",
          "(399, 'HSBC', 'CNAB 240')", "(409, 'Unibanco', 'CNAB 240')", "(422, 'Safra', 'CNAB 240')",
          "(637, 'Sofisa', 'CNAB 240')", "(756, 'Sicoob', 'CNAB 240')"})
        db().execute(std::string("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR) VALUES ") + b);
    if (const char* leiaute = std::getenv("ZEPTA_LEIAUTE_BRADESCO"))
        db().execute("UPDATE ZEPTA_FIN.BANCO SET LEIAUTE_PAGFOR = :l WHERE CODIGO_BANCO = 237",
                     {{"l", platform::db::Value(std::string(leiaute))}});
    db().execute("UPDATE ZEPTA_FIN.BANCO SET REMESSA_PAGAMENTO_ELETRONICO = 'REMESSA'");
    db().execute("INSERT INTO ZEPTA_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, CODIGO_BARRA_PADRAO)"
                 " VALUES (5, 237, 'BRADESCO PADRAO', 1)");
    for (const char* c : {"(1, 1, 237, 'NOSSO_NUMERO', 20, 11, 'Nosso Número', 0, 5)",
                          "(2, 2, 237, 'VALOR_DOCUMENTO', 10, 10, 'Valor do Documento', 0, 5)"})
        db().execute(std::string("INSERT INTO ZEPTA_FIN.CONFIG_BOLETO (SEQUENCIAL_CONFIG_BOLETO, ORDEM, CODIGO_BANCO,"
                                 " NOME_CAMPO, POSICAO, TAMANHO, DESCRICAO, TIPO, ID_TIPO_CODBAR) VALUES ") +
                     c);
    db().execute("INSERT INTO ZEPTA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL,"
                 " CODIGO_FORNECEDOR, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, NUMERO_TITULO, NUMERO_TITULO_BANCO,"
                 " DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, CODIGO_INDICE, SITUACAO_APROVACAO,"
                 " USUARIO_CRIACAO, MODALIDADE_PAGAMENTO, TIPO_DESCONTO, DESCONTO)"
                 " VALUES (900001, 1, 1, 1001, 10, 'D', 'T-1', '.', SYSDATE, SYSDATE + 20, SYSDATE + 20, 1000, 1, 'N',"
                 " 'DEMO', '00', 'P', 0)");
    auto* lista = ui::TForm::Create<TF_Titulo_Pagar>(nullptr);
    lista->Q_Empresa.Open();
    lista->AbreTitulo(900001);
    lista->Q_TituloPagar.Edit();
    auto& m = F_Titulo_Pagar_Detalhe->Modalidades.Linhas();
    m.Reabre();
    m.NovaModalidade();
    Imprime("SELECT ID_TITULO_PAGAR_MODALIDADE, CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO,"
            " DESCRICAO_MODALIDADE, VALOR, CODIGO_AGENCIA_FORNECEDOR, CONTA_CORRENTE_FORNECEDOR,"
            " RAZAO_SOCIAL_FAVORECIDO FROM ZEPTA_FIN.TITULO_PAGAR_MODALIDADE");
    lista->Free();
}

} // namespace
