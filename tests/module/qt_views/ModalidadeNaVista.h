#pragma once
// The payment-modality screen on real Qt widgets, over a stored title: the fixture the
// modality screen's view tests share.
#include "module/payables/modality/U_TituloPagarModalidade.h"
#include "module/payables/modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "module/payables/titles/TituloPagarModalidades.h"
#include "module/payables/titles/U_Titulo_Pagar.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"
#include "tests/module/TelaQt.h"

#include <QToolButton>

#include <string>
#include <vector>

namespace zepta::test {

class ModalidadeNaVista : public TelaQt {
protected:
    std::vector<std::string> ArquivosDemo() const override { return {"titulo_pagar.sql"}; }
    // A stored title `chave` of 1000 of supplier 1001 with no modality row (and the PagFor
    // observation, when one is given), the modality bank set up for electronic payment, the
    // title opened in the list and its modality rows opened.
    payables::TModalidadesTitulo& abre(double chave, int banco, const char* nome, const char* observacao = nullptr)
    {
        using platform::db::Value;
        db().execute("BEGIN ZEPTA.PKG_ZEPTA.SET_EMPRESA(1); END;");
        db().execute("INSERT INTO ZEPTA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR, REMESSA_PAGAMENTO_ELETRONICO)"
                     " VALUES (:b, :n, 'CNAB 240', 'REMESSA')",
                     {{"b", banco}, {"n", Value(std::string(nome))}});
        db().execute(
            "INSERT INTO ZEPTA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL,"
            " CODIGO_FORNECEDOR, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, NUMERO_TITULO, NUMERO_TITULO_BANCO,"
            " DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, CODIGO_INDICE, SITUACAO_APROVACAO,"
            " USUARIO_CRIACAO, MODALIDADE_PAGAMENTO, TIPO_DESCONTO, DESCONTO, OBSERVACAO_PAGFOR)"
            " VALUES (:k, 1, 1, 1001, 10, 'D', 'T-1', '.', TO_DATE('01/01/2025', 'DD/MM/YYYY'),"
            " TO_DATE('31/01/2025', 'DD/MM/YYYY'), TO_DATE('31/01/2025', 'DD/MM/YYYY'), 1000, 1, 'N', 'DEMO',"
            " '00', 'P', 0, :o)",
            {{"k", Value(chave)}, {"o", observacao ? Value(std::string(observacao)) : Value()}});
        lista = platform::ui::TForm::Create<payables::TF_Titulo_Pagar>(nullptr);
        lista->Q_Empresa.Open();
        lista->AbreTitulo(chave);
        lista->Q_TituloPagar.Edit();
        auto& m = payables::F_Titulo_Pagar_Detalhe->Modalidades.Linhas();
        m.Reabre();
        return m;
    }
    // The screen's "Grava" clicked on its Qt button.
    static void grava(payables::TF_Titulo_Pagar_Detalhe_Modalidade& tela)
    {
        auto* b = qobject_cast<QToolButton*>(WidgetQt(*tela.B_Grava));
        ASSERT_NE(b, nullptr);
        b->click();
    }
    // A column of the title's stored modality row.
    platform::db::Value colunaGravada(double chave, const char* coluna)
    {
        return db().queryValue(std::string("SELECT ") + coluna +
                                   " FROM ZEPTA_FIN.TITULO_PAGAR_MODALIDADE WHERE SEQUENCIAL_TITULO_PAGAR = :k",
                               {{"k", platform::db::Value(chave)}});
    }
    void TearDown() override
    {
        if (lista)
            lista->Free();
        TelaQt::TearDown();
    }
    payables::TF_Titulo_Pagar* lista = nullptr;
};

} // namespace zepta::test
