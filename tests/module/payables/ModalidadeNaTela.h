#pragma once
// The payment-modality screen on a row of one bank, kept in the dataset only (the demonstration
// title), for the tests that drive its page set-up and handlers directly.
#include "module/payables/modality/U_TituloPagarModalidade.h"
#include "module/payables/modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "module/payables/titles/TituloPagarModalidades.h"

#include "platform/db/dataset/Field.h"
#include "tests/support/ModuloFixture.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace zepta::test {

class ModalidadeNaTela : public ModuloTest {
protected:
    using Tela = payables::TF_Titulo_Pagar_Detalhe_Modalidade;
    void TearDown() override
    {
        fecha();
        ModuloTest::TearDown();
    }
    // The screen shown and its row put into edit; `antes` writes into the row before the show.
    Tela& abre(int banco, const std::string& leiaute = "", const std::function<void(platform::db::Query&)>& antes = {})
    {
        fecha();
        dono = std::make_unique<platform::ui::Component>(nullptr);
        tela = static_cast<Tela*>(payables::TituloPagarModalidadeDemonstracao(dono.get(), banco, leiaute));
        if (antes) {
            linha().Edit();
            antes(linha());
        }
        tela->ShowForm();
        if (linha().State() == platform::db::DataSetState::Browse)
            linha().Edit();
        return *tela;
    }
    // The form of payment written and the page set-up run, as a change of the list does.
    void forma(const char* codigo)
    {
        linha().FieldByName("MODALIDADE_PAGAMENTO").SetAsString(codigo);
        tela->MostraFormaLancamento();
    }
    platform::db::Query& linha() { return tela->Modalidades().Q_Titulo_Modalidade; }
    template <class T> T& controle(const std::string& nome)
    {
        T* c = tela->FindComponent<T>(nome);
        if (!c)
            throw std::runtime_error("no control " + nome);
        return *c;
    }
    void fecha()
    {
        if (!tela)
            return;
        if (linha().State() != platform::db::DataSetState::Browse)
            linha().Cancel();
        tela->Close();
        tela->Free();
        tela = nullptr;
        dono.reset();
    }
    std::unique_ptr<platform::ui::Component> dono;
    Tela* tela = nullptr;
};

} // namespace zepta::test
