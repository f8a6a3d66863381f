// The payable-title detail in a real window, for a person to use (not run by the test suite):
//     DISPLAY=:N ZEPTA_TEST_DATA=tests/data build/tests/module/qt_views/mostra_titulo
// A new title of other expenses opened in the detail (an entry invoice behind a stored one of
// origin "M" with ZEPTA_TITULO=M; the list screen over a few stored titles with ZEPTA_TITULO=L; an
// advance of 1000 compensated by two due dates, paying a title and converted with ZEPTA_TITULO=A);
// the stored titles are printed at the end.
#include "module/payables/titles/U_Titulo_Pagar.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"
#include "tests/module/qt_views/MostraNaTela.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

namespace ui = platform::ui;
using namespace zepta::payables;

class MostraTitulo : public zepta::test::MostraNaTela {
protected:
    // The payment road's demo rows too: the occurrence kinds a title's occurrences are typed with.
    std::vector<std::string> ArquivosDemo() const override
    {
        return {"titulo_pagar.sql", "titulo_pagar_modalidade.sql"};
    }
};

TEST_F(MostraTitulo, NaTela)
{
    db().execute("INSERT INTO ZEPTA_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME, VISUALIZAR_TITULO_PAGAR)"
                 " VALUES (1, 'Comprador', 'DEMO', 1)");
    auto* lista = ui::TForm::Create<TF_Titulo_Pagar>(nullptr);
    lista->Q_Empresa.Open();
    const char* origem = std::getenv("ZEPTA_TITULO");
    if (origem != nullptr && std::string(origem) == "L") {
        const char* numeros[] = {"NF-10", "NF-20", "REC-30", "55-1"};
        for (int i = 0; i < 4; ++i)
            db().execute("INSERT INTO ZEPTA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA,"
                         " CODIGO_EMPRESA_LOCAL, CODIGO_FORNECEDOR, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, NUMERO_TITULO,"
                         " NUMERO_TITULO_BANCO, DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR,"
                         " CODIGO_INDICE, SITUACAO_APROVACAO, USUARIO_CRIACAO, MODALIDADE_PAGAMENTO, TIPO_DESCONTO,"
                         " DESCONTO) VALUES (:k, 1, 1, 1001, 10, 'D', :n, '.', TRUNC(SYSDATE) - 20,"
                         " TRUNC(SYSDATE) + :d, TRUNC(SYSDATE) + :d, :v, 1, 'N', 'DEMO', '00', 'P', 0)",
                         {{"k", platform::db::Value(900001.0 + i)},
                          {"n", platform::db::Value(numeros[i])},
                          {"d", platform::db::Value(i == 0 ? -3.0 : 10.0 * i)},
                          {"v", platform::db::Value(100.0 * (i + 1))}});
        // NF-20 paid in part yesterday (its receipt in the layout ZEPTA_RECIBO names, "LAYOUT_C"
        // when unset); REC-30 at the bank for its electronic payment.
        const char* recibo = std::getenv("ZEPTA_RECIBO");
        db().execute("UPDATE ZEPTA.CONFIG_ZEPTA SET RECIBO_TITULO_PAGAR = 1, IMPRIME_RECIBO_PAGAR = :l",
                     {{"l", platform::db::Value(recibo != nullptr ? recibo : "LAYOUT_C")}});
        db().execute("INSERT INTO ZEPTA_FIN.TIPO_BAIXA (CODIGO_TIPO_BAIXA, DESCRICAO, PAGAR, TIPO) VALUES (1,"
                     " 'Pagamento', 1, 'B')");
        db().execute("INSERT INTO ZEPTA_FIN.PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR,"
                     " DATA_PAGAMENTO, CODIGO_TIPO_BAIXA, VALOR_LIQUIDO, OBSERVACAO) VALUES (1, 900002,"
                     " TRUNC(SYSDATE) - 1, 1, 150, 'Primeira parcela')");
        db().execute("INSERT INTO ZEPTA_FIN.ITEM_PAGAMENTO_ELETRONICO (ID_ITEM_PAGAMENTO_ELETRONICO,"
                     " SEQUENCIAL_TITULO_PAGAR) VALUES (1, 900003)");
        lista->ShowModal();
    } else if (origem != nullptr && std::string(origem) == "M") {
        db().execute("INSERT INTO ZEPTA_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NUMERO_NOTA, ESPECIE, SERIE,"
                     " DATA_ENTRADA, DATA_EMISSAO, VALOR_TOTAL, ORIGEM) VALUES (501, 4501, 'NF', '1', SYSDATE - 3,"
                     " SYSDATE - 4, 1000, 'M')");
        db().execute("INSERT INTO ZEPTA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA,"
                     " CODIGO_EMPRESA_LOCAL, CODIGO_FORNECEDOR, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, NUMERO_TITULO,"
                     " NUMERO_TITULO_BANCO, DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR,"
                     " CODIGO_INDICE, SITUACAO_APROVACAO, USUARIO_CRIACAO, MODALIDADE_PAGAMENTO, TIPO_DESCONTO,"
                     " DESCONTO, SEQUENCIAL_NOTA_ENTRADA) VALUES (900001, 1, 1, 1001, 10, 'M', 'T-1', '.', SYSDATE,"
                     " SYSDATE + 20, SYSDATE + 20, 1000, 1, 'N', 'DEMO', '00', 'P', 0, 501)");
        lista->AbreTitulo(900001);
        lista->Q_TituloPagar.Edit();
    } else if (origem != nullptr && std::string(origem) == "A") {
        const char* titulos[] = {"900001, 'A', 'AD-1', 1000", "900002, 'D', 'T-2', 120", "900003, 'O', 'CV-3', 700"};
        for (const char* t : titulos)
            db().execute(std::string("INSERT INTO ZEPTA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, ORIGEM,"
                                     " NUMERO_TITULO, VALOR, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, CODIGO_FORNECEDOR,"
                                     " SEQUENCIAL_ESPECIE_TITULO, NUMERO_TITULO_BANCO, DATA_EMISSAO,"
                                     " DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, CODIGO_INDICE, SITUACAO_APROVACAO,"
                                     " USUARIO_CRIACAO, MODALIDADE_PAGAMENTO, TIPO_DESCONTO, DESCONTO) VALUES (") +
                         t +
                         ", 1, 1, 1001, 10, '.', TRUNC(SYSDATE), TRUNC(SYSDATE) + 20, TRUNC(SYSDATE) + 20, 1, 'N',"
                         " 'DEMO', '00', 'P', 0)");
        db().execute("INSERT INTO ZEPTA_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR,"
                     " CODIGO_EMPENHO, VALOR) VALUES (900001, 900001, '3101', 1000)");
        db().execute("INSERT INTO ZEPTA_MAT.CATEGORIA_NOTA_ENTRADA VALUES (7, 'Compra de Gado')");
        db().execute("INSERT INTO ZEPTA_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NUMERO_NOTA, ESPECIE, SERIE,"
                     " DATA_ENTRADA, DATA_EMISSAO, VALOR_TOTAL, ORIGEM, CODIGO_CATEGORIA) VALUES (501, 4501, 'NF', '1',"
                     " SYSDATE - 3, SYSDATE - 4, 900, 'M', 7)");
        for (double pago : {300.0, 200.0})
            db().execute("INSERT INTO ZEPTA_MAT.VENCIMENTOS_NOTA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_PAGAR,"
                         " DATA_VENCIMENTO, VALOR, VALOR_PAGO) VALUES (501, 900001, TRUNC(SYSDATE) + 10, :v, :v)",
                         {{"v", platform::db::Value(pago)}});
        db().execute("INSERT INTO ZEPTA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO VALUES (900001, 900002, 120)");
        db().execute("INSERT INTO ZEPTA_FIN.CONVERSAO_TITULO_PAGAR VALUES (31, 1, TRUNC(SYSDATE))");
        db().execute("INSERT INTO ZEPTA_FIN.ITEM_CONVERSAO_PAGAR VALUES (31, 900001, 900003, 700)");
        lista->AbreTitulo(900001);
        lista->Q_TituloPagar.Edit();
    } else {
        lista->AbreVazio();
        lista->Q_TituloPagar.Insert();
    }
    if (origem == nullptr || std::string(origem) != "L") {
        F_Titulo_Pagar_Detalhe->AtivaOuDesativa = true;
        // ZEPTA_ABA names the tab page shown first (TS_NotaEntrada, TS_Conversao...).
        if (const char* aba = std::getenv("ZEPTA_ABA"))
            QTimer::singleShot(300, [aba] {
                if (auto* p = F_Titulo_Pagar_Detalhe->FindComponent<ui::TTabSheet>(aba))
                    F_Titulo_Pagar_Detalhe->PageControl1->SetActivePage(p);
            });
        F_Titulo_Pagar_Detalhe->ShowModal();
    }
    Imprime("SELECT SEQUENCIAL_TITULO_PAGAR, ORIGEM, CODIGO_FORNECEDOR, NUMERO_TITULO, VALOR,"
            " SEQUENCIAL_NOTA_ENTRADA FROM ZEPTA_FIN.TITULO_PAGAR");
    lista->Free();
}

} // namespace
