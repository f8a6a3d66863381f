#pragma once
// The payable titles' fixture: the demo database with the title month loaded, company 1 chosen,
// the session user a staff member who may see titles, and the hidden list form with its dataset.
#include "module/payables/U_Titulo_Pagar.h"
#include "module/payables/U_Titulo_Pagar_Detalhe.h"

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

private:
    payables::TF_Titulo_Pagar* lista_ = nullptr;
};

} // namespace zepta::test
