#pragma once
// The payee bank-account panel ("Favorecido") that the advance dialog and the payee-account dialog
// both show: the payee's name, person type and document, the bank with its search and the pick of
// a registered account, the branch and the account with their check digits, and the kind of
// account, over the fields of each dialog's own row. Both dialogs hold its controls as members of
// the same names; the panel gives their control rows and the steps their handlers share.
#include "module/forms/BarrasFerramentas.h"
#include "platform/db/engine/Value.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/data/DBControls.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::db {
class DataSet;
class Query;
} // namespace platform::db

namespace zepta::purchase_orders {

// A payee's bank account, as a pick or a row gives it.
struct ContaFavorecido {
    platform::db::Value Favorecido, Documento, Banco, Agencia, DigitoAgencia, Conta, DigitoConta, TipoConta, TipoPessoa;
    platform::db::Value IdConta; // the registered account's key; none for the supplier's own data
};
// The two dialogs' lists of payee accounts.
enum class ListaContasFavorecido {
    Adiantamento, // the advance's
    Acerto, // the settlement's: each row with the key of the seller's account it stands for
};
// The global search over the seller's active registered accounts and the supplier's own bank data
// (when no registered account has them); the chosen row read again, as the list showed it.
std::optional<ContaFavorecido> EscolheContaFavorecido(const platform::db::Value& vendedor, ListaContasFavorecido lista);
// The payee's person type choice of the panel: company or person.
void TipoFavorecido(platform::ui::TDBRadioGroup& g);

// The row's fields the panel shows, and the captions that differ between the dialogs.
struct CamposContaFavorecido {
    const char* Grupo; // the group's caption
    const char* RotuloNome;
    const char* Favorecido;
    const char* Banco;
    const char* NomeBanco;
    const char* Agencia;
    const char* RotuloConta;
    const char* Conta;
    const char* DigitoConta;
    const char* IdConta = nullptr; // the registered account's key, when the row keeps it
};

// The panel's fields in the row: what it holds now.
ContaFavorecido ContaDaLinha(const platform::db::DataSet& linha, const CamposContaFavorecido& c);
// The pick taken into the row being edited, the bank's name with it. The person type goes in
// first and `mascaraDoTipo` sets the document edit's mask for it; then the document goes in as its
// digits, which the mask shows right whether the account kept them bare or with the mask's marks.
void TomaContaFavorecido(platform::db::Query& linha, const CamposContaFavorecido& c, const ContaFavorecido& conta,
                         const std::function<void()>& mascaraDoTipo);
// The bank's name for the code in the row being edited; "Este Banco não existe!" without a code.
void MostraNomeBanco(platform::db::Query& linha, const CamposContaFavorecido& c);
// The bank chosen in the global search; null when none.
platform::db::Value PesquisaBanco();
// The document's caption and edit mask for the person type chosen (`mascaras`: the CNPJ and CPF
// masks of the configuration, read again); a document nobody is typing is shown again from its
// field in the new mask.
void AplicaTipoPessoaFavorecido(int item, platform::ui::TLabel& rotulo, platform::ui::TDBMaskEdit& documento,
                                platform::db::Query& mascaras);
// True unless the seller has the account (bank, branch, account) registered as inactive.
bool ValidaContaFavorecido(double CodEntidade, double Banco, const std::string& Agencia, const std::string& Conta);
// The payee's bank data into the seller's supplier row (with an audit row; only when
// `fornecedor`) and the person type into the payee's own account; inside the caller's
// transaction.
void GravaContaNoFornecedor(const platform::db::Value& vendedor, const ContaFavorecido& conta,
                            const std::string& tipoPessoa, bool fornecedor = true);

// The panel's control rows, into the group "GroupBox1" placed in `pai`, bound to the dialog's
// handlers of the same names (the bank's exit and F3 are bound by the dialog, beside its others).
template <class F>
platform::ui::table::Table LinhasContaFavorecido(F& t, const char* pai, const CamposContaFavorecido& c)
{
    using namespace platform::ui::table;
    const auto campo = [](std::string nome) {
        return [nome = std::move(nome)](auto& e) {
            e.SetDataField(nome);
            if constexpr (requires { e.SetCharCase(platform::ui::CharCase::UpperCase); })
                e.SetCharCase(platform::ui::CharCase::UpperCase);
        };
    };
    return {
        {New(t.GroupBox1), "GroupBox1", pai, c.Grupo, "", Line()},
        {New(t.Label6), "Label6", "GroupBox1", c.RotuloNome, "", Caption()},
        {New(t.DBEdit2, campo(c.Favorecido)), "DBEdit2", "GroupBox1", "", "", Editor(40)},
        {New(t.rdgTipoFavorecido, TipoFavorecido), "rdgTipoFavorecido", "GroupBox1", "Tipo Favorecido", "", Line(50),
         On(&F::rdgTipoFavorecidoClick)},
        {New(t.lblCnpjCpf), "lblCnpjCpf", "GroupBox1", "CNPJ/CPF", "", Caption()},
        {New(t.edtCnpjCpf, campo("CNPJ_CPF_FAVORECIDO")), "edtCnpjCpf", "GroupBox1", "", "", Editor(22)},
        {New(t.Label7), "Label7", "GroupBox1", "Banco", "", Caption()},
        {Group(), "grpBanco", "GroupBox1", "", "", Editor()},
        {New(t.DBEdit3, campo(c.Banco)), "DBEdit3", "grpBanco", "", "", Beside(8)},
        {New(t.SpeedButton12, forms::BotaoLupa), "SpeedButton12", "grpBanco", "", "Pesquisa Banco", Beside(),
         On(&F::SpeedButton12Click)},
        {New(t.DBText2, forms::TextoDe(c.NomeBanco)), "DBText2", "grpBanco", "", "", Beside(28)},
        {New(t.SpeedButton3, forms::BotaoDeBarra), "SpeedButton3", "grpBanco", "Contas", "Pesquisa Bancos", Beside(),
         On(&F::SpeedButton3Click)},
        {Spring(), "", "grpBanco", "", "", Beside()},
        {New(t.Label8), "Label8", "GroupBox1", "Agência", "", Caption()},
        {Group(), "grpAgencia", "GroupBox1", "", "", Editor()},
        {New(t.DBEdit4, campo(c.Agencia)), "DBEdit4", "grpAgencia", "", "", Beside(10)},
        {New(t.Label9), "Label9", "grpAgencia", "Dígito", "", Beside()},
        {New(t.DBEdit8, campo("DIGITO_AGENCIA")), "DBEdit8", "grpAgencia", "", "", Beside(3)},
        {Spring(), "", "grpAgencia", "", "", Beside()},
        {New(t.Label10), "Label10", "GroupBox1", c.RotuloConta, "", Caption()},
        {Group(), "grpConta", "GroupBox1", "", "", Editor()},
        {New(t.DBEdit5, campo(c.Conta)), "DBEdit5", "grpConta", "", "", Beside(16)},
        {New(t.Label11), "Label11", "grpConta", "Dígito", "", Beside()},
        {New(t.DBEdit9, campo(c.DigitoConta)), "DBEdit9", "grpConta", "", "", Beside(3)},
        {Spring(), "", "grpConta", "", "", Beside()},
        {New(t.DBRadioGroup1,
             [](platform::ui::TDBRadioGroup& g) {
                 g.AddItem("Conta Corrente");
                 g.AddItem("Conta Poupança");
                 g.SetValues({"1", "2"});
                 g.SetColumns(2);
                 g.SetDataField("TIPO_CONTA");
             }),
         "DBRadioGroup1", "GroupBox1", "Tipo", "", Line(50)},
    };
}

} // namespace zepta::purchase_orders
