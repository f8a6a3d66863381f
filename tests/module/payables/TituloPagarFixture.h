#pragma once
// The payable titles' fixture: the demo database with the title month loaded, company 1 chosen,
// the session user a staff member who may see titles, and the hidden list form with its dataset.
#include "module/payables/titles/U_Titulo_Pagar.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"

#include "platform/db/dataset/Field.h"
#include "platform/sys/Clock.h"
#include "platform/sys/DateTime.h"
#include "platform/ui/Application.h"
#include "tests/support/ModuloFixture.h"

namespace zepta::test {

class TituloPagarTeste : public ModuloTest {
protected:
    platform::sys::ScopedClock relogio {platform::sys::encodeDate(2025, 1, 10) + 0.4};

    void SetUp() override
    {
        ModuloTest::SetUp();
        loadDemoCalendar(folder(), "titulo_pagar.sql");
        db().execute("BEGIN ZEPTA.PKG_ZEPTA.SET_EMPRESA(1); END;");
        db().execute("INSERT INTO ZEPTA_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME, VISUALIZAR_TITULO_PAGAR)"
                     " VALUES (1, 'Comprador', 'DEMO', 1)");
        lista_ = platform::ui::TForm::Create<payables::TF_Titulo_Pagar>(nullptr);
        lista_->Q_Empresa.Open();
    }
    void TearDown() override
    {
        if (payables::F_Titulo_Pagar != nullptr)
            payables::F_Titulo_Pagar->Free();
        ModuloTest::TearDown();
    }

    payables::TF_Titulo_Pagar& lista() { return *lista_; }
    platform::db::Query& titulos() { return lista_->Q_TituloPagar; }
    payables::TF_Titulo_Pagar_Detalhe& detalhe() { return *payables::F_Titulo_Pagar_Detalhe; }
    platform::db::Field& campo(const char* nome) { return titulos().FieldByName(nome); }

    // A new title of other expenses of 1000 from supplier 1001, shown in the detail.
    void novoTitulo()
    {
        lista().AbreVazio();
        titulos().Insert();
        campo("CODIGO_FORNECEDOR").SetAsInteger(1001);
        campo("RAZAO_SOCIAL_FORNECEDOR").SetAsString("João da Silva Pecuária");
        campo("DATA_VENCIMENTO_ORIGINAL").SetAsDateTime(platform::sys::encodeDate(2025, 1, 31));
        campo("DATA_VENCIMENTO").SetAsDateTime(platform::sys::encodeDate(2025, 1, 31));
        campo("NUMERO_TITULO").SetAsString("T-9");
        campo("VALOR").SetAsFloat(1000);
        mostraDetalhe();
    }
    // A stored title of company 1 and supplier 1001 due on 31/01/2025, of origin `origem`, value
    // `valor` and index `indice`.
    void tituloGravado(double chave, const char* origem, double valor, int indice = 1)
    {
        using platform::db::Value;
        db().execute(
            "INSERT INTO ZEPTA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL,"
            " CODIGO_FORNECEDOR, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, NUMERO_TITULO, NUMERO_TITULO_BANCO,"
            " DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, CODIGO_INDICE, SITUACAO_APROVACAO,"
            " USUARIO_CRIACAO, MODALIDADE_PAGAMENTO, TIPO_DESCONTO, DESCONTO) VALUES (:k, 1, 1, 1001, 10, :o, 'T-1',"
            " '.', TO_DATE('05/01/2025', 'DD/MM/YYYY'), TO_DATE('31/01/2025', 'DD/MM/YYYY'),"
            " TO_DATE('31/01/2025', 'DD/MM/YYYY'), :v, :i, 'N', 'DEMO', '00', 'P', 0)",
            {{"k", Value(chave)}, {"o", Value(origem)}, {"v", Value(valor)}, {"i", Value(indice)}});
    }
    double novaChave() { return db().queryValue("SELECT ZEPTA_FIN.SQ_TITULO_PAGAR.NEXTVAL FROM DUAL").asNumber(); }
    // The stored title opened in the list's dataset, put into edit and shown in the detail.
    void abreTitulo(double chave)
    {
        lista().AbreVazio();
        lista().AbreTitulo(chave);
        titulos().Edit();
        mostraDetalhe();
    }
    void mostraDetalhe()
    {
        detalhe().AtivaOuDesativa = true;
        detalhe().ShowForm();
    }
    // Types the text into the edit and leaves it for `proximo`; true when the focus left.
    static bool digitaESai(platform::ui::TCustomEdit* edit, const std::string& texto,
                           platform::ui::TWinControl* proximo)
    {
        edit->SetFocus();
        edit->UserSetText(texto);
        proximo->SetFocus();
        return !edit->Focused();
    }
    // Hides the detail and cancels an edit left open (a refused save leaves one).
    void fechaDetalhe()
    {
        if (payables::F_Titulo_Pagar_Detalhe != nullptr && detalhe().Visible())
            detalhe().SetVisible(false);
        if (titulos().Active() && titulos().InEditMode())
            titulos().Cancel();
    }

private:
    payables::TF_Titulo_Pagar* lista_ = nullptr;
};

} // namespace zepta::test
