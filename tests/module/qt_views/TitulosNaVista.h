#pragma once
// The payable titles' screens on real Qt widgets: the demo data of the titles, company 1, the
// session user a staff member who sees titles, two open titles of supplier 1001 due in 20 days
// (7001 "NF-10" and 7002 "REC-20", 250 each) and the hidden list form, freed at the end.
#include "module/payables/titles/U_Titulo_Pagar.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/ui/Form.h"
#include "tests/module/TelaQt.h"

#include <string>
#include <utility>
#include <vector>

namespace zepta::test {

class TitulosNaVista : public TelaQt {
protected:
    std::vector<std::string> ArquivosDemo() const override { return {"titulo_pagar.sql"}; }
    void SetUp() override
    {
        TelaQt::SetUp();
        db().execute("BEGIN ZEPTA.PKG_ZEPTA.SET_EMPRESA(1); END;");
        db().execute("INSERT INTO ZEPTA_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME, VISUALIZAR_TITULO_PAGAR)"
                     " VALUES (1, 'Comprador', 'DEMO', 1)");
        for (const auto& [chave, numero] : {std::pair {7001.0, "NF-10"}, std::pair {7002.0, "REC-20"}})
            db().execute("INSERT INTO ZEPTA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA,"
                         " CODIGO_EMPRESA_LOCAL, CODIGO_FORNECEDOR, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, NUMERO_TITULO,"
                         " NUMERO_TITULO_BANCO, DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR,"
                         " CODIGO_INDICE, SITUACAO_APROVACAO, USUARIO_CRIACAO, MODALIDADE_PAGAMENTO, TIPO_DESCONTO,"
                         " DESCONTO) VALUES (:k, 1, 1, 1001, 10, 'D', :n, '.', TRUNC(SYSDATE), TRUNC(SYSDATE) + 20,"
                         " TRUNC(SYSDATE) + 20, 250, 1, 'N', 'DEMO', '00', 'P', 0)",
                         {{"k", platform::db::Value(chave)}, {"n", platform::db::Value(numero)}});
        lista = platform::ui::TForm::Create<payables::TF_Titulo_Pagar>(nullptr);
    }
    void TearDown() override
    {
        if (lista != nullptr)
            lista->Free();
        TelaQt::TearDown();
    }
    payables::TF_Titulo_Pagar* lista = nullptr;
};

} // namespace zepta::test
