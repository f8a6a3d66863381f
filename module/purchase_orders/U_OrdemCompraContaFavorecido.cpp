#include "module/purchase_orders/U_OrdemCompraContaFavorecido.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_HabilitaControles.h"
#include "module/common/U_Recusa.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/forms/C_DetailGrid5.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/payables/modality/ModalidadePaginas.h"
#include "module/purchase_orders/U_OrdemCompraAdiantamento.h"
#include "module/purchase_orders/U_OrdemCompraAdiantamentoRegras.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/sys/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

#include <map>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;
namespace sys = platform::sys;

TF_OrdemCompraContaFavorecido* F_OrdemCompraContaFavorecido = nullptr;

namespace {

auto campo(std::string nome)
{
    return [nome = std::move(nome)](auto& c) {
        c.SetDataField(nome);
        if constexpr (requires { c.SetCharCase(ui::CharCase::UpperCase); })
            c.SetCharCase(ui::CharCase::UpperCase);
    };
}

bool vazio(const db::Field& f) { return f.IsNull() || sys::trim(f.AsString()).empty(); }

void executa(const std::string& sql, const std::map<std::string, db::Variant>& valores)
{
    db::Query q;
    PreparaConsulta(q, sql);
    for (const auto& [nome, v] : valores)
        q.ParamByName(nome).SetValue(v);
    q.ExecSQL();
}

} // namespace

TF_OrdemCompraContaFavorecido::TF_OrdemCompraContaFavorecido(ui::Component* owner, TF_OrdemCompraDetalhe& detalhe)
    : forms::TF_Single_Form5(owner)
    , detalhe_(detalhe)
{
    SetName("F_OrdemCompraContaFavorecido");
    SetCaption("Contas Bancárias do Favorecido");
    B_Sair->SetHint("Fechar a janela");

    using namespace ui::table;
    using F = TF_OrdemCompraContaFavorecido;
    Build(*this,
          {
              {New(B_Grava, forms::BotaoDeBarra),
               "B_Grava",
               "ToolBar1",
               "&Grava",
               "Gravar e fechar a tela",
               {},
               On(&F::B_GravaClick)},
              {Existing(), "Panel_ToolBar", "", "", "", Line()},
              {Group(), "Corpo", "", "", "", Fill(), {}, Lines()},
              {New(GroupBox1), "GroupBox1", "Corpo", " Favorecido ", "", Line()},
              {New(Label6), "Label6", "GroupBox1", "Nome", "", ui::table::Caption()},
              {New(DBEdit2, campo("FAVORECIDO")), "DBEdit2", "GroupBox1", "", "", Editor(40)},
              {New(rdgTipoFavorecido, TipoFavorecido), "rdgTipoFavorecido", "GroupBox1", "Tipo Favorecido", "",
               Line(50), On(&F::rdgTipoFavorecidoClick)},
              {New(lblCnpjCpf), "lblCnpjCpf", "GroupBox1", "CNPJ/CPF", "", ui::table::Caption()},
              {New(edtCnpjCpf, campo("CNPJ_CPF_FAVORECIDO")), "edtCnpjCpf", "GroupBox1", "", "", Editor(22)},
              {New(Label7), "Label7", "GroupBox1", "Banco", "", ui::table::Caption()},
              {Group(), "grpBanco", "GroupBox1", "", "", Editor()},
              {New(DBEdit3, campo("CODIGO_BANCO")), "DBEdit3", "grpBanco", "", "", Beside(8)},
              {New(SpeedButton12, forms::BotaoLupa), "SpeedButton12", "grpBanco", "", "Pesquisa Banco", Beside(),
               On(&F::SpeedButton12Click)},
              {New(DBText2, forms::TextoDe("DESCRICAO")), "DBText2", "grpBanco", "", "", Beside(28)},
              {New(SpeedButton3, forms::BotaoDeBarra), "SpeedButton3", "grpBanco", "Contas", "Pesquisa Bancos",
               Beside(), On(&F::SpeedButton3Click)},
              {Spring(), "", "grpBanco", "", "", Beside()},
              {New(Label8), "Label8", "GroupBox1", "Agência", "", ui::table::Caption()},
              {Group(), "grpAgencia", "GroupBox1", "", "", Editor()},
              {New(DBEdit4, campo("AGENCIA")), "DBEdit4", "grpAgencia", "", "", Beside(10)},
              {New(Label9), "Label9", "grpAgencia", "Dígito", "", Beside()},
              {New(DBEdit8, campo("DIGITO_AGENCIA")), "DBEdit8", "grpAgencia", "", "", Beside(3)},
              {Spring(), "", "grpAgencia", "", "", Beside()},
              {New(Label10), "Label10", "GroupBox1", "Conta", "", ui::table::Caption()},
              {Group(), "grpConta", "GroupBox1", "", "", Editor()},
              {New(DBEdit5, campo("CONTA")), "DBEdit5", "grpConta", "", "", Beside(16)},
              {New(Label11), "Label11", "grpConta", "Dígito", "", Beside()},
              {New(DBEdit9, campo("DIGITO_CONTA")), "DBEdit9", "grpConta", "", "", Beside(3)},
              {Spring(), "", "grpConta", "", "", Beside()},
              {New(DBRadioGroup1,
                   [](ui::TDBRadioGroup& g) {
                       g.AddItem("Conta Corrente");
                       g.AddItem("Conta Poupança");
                       g.SetValues({"1", "2"});
                       g.SetColumns(2);
                       g.SetDataField("TIPO_CONTA");
                   }),
               "DBRadioGroup1", "GroupBox1", "Tipo", "", Line(50)},
          },
          Flush());
    // F3 in the bank code runs its search.
    Build(*this, {Bind("DBEdit3", {Exit(&F::DBEdit3Exit), KeyClicks(ui::VK_F3, "SpeedButton12")})});
    // The bar's order: "&Grava", then "&Sair".
    B_Grava->SetTag(0);
    B_Sair->SetTag(1);
    for (ui::Component* c : ComponentList())
        if (auto* d = dynamic_cast<ui::DataBound*>(c); d != nullptr)
            d->SetDataSource(&detalhe_.DS_AcertoContasBancarias);
    PreparaConsulta(Q_Aux, "Q_Aux", "select /*PRG# 3357*/ mascara_cnpj, mascara_cpf from zepta.config_zepta");
    // Leaving without saving drops the link being entered.
    OnClose = [this](ui::Component*, ui::CloseAction&) {
        if (conta().InEditMode())
            conta().Cancel();
    };
}

TF_OrdemCompraContaFavorecido::~TF_OrdemCompraContaFavorecido()
{
    for (ui::Component* c : ComponentList())
        if (auto* d = dynamic_cast<ui::DataBound*>(c); d != nullptr)
            d->SetDataSource(nullptr);
    if (F_OrdemCompraContaFavorecido == this)
        F_OrdemCompraContaFavorecido = nullptr;
}

db::Query& TF_OrdemCompraContaFavorecido::conta() const { return detalhe_.Q_AcertoContasBancarias; }

void TF_OrdemCompraContaFavorecido::FormShow(ui::Component* Sender)
{
    forms::TF_Single_Form5::FormShow(Sender);
    if (DBEdit2->CanFocus())
        DBEdit2->SetFocus();
    OrganizaBarraFerramentas(ToolBar1);
    AplicaTipoPessoa();
}

void TF_OrdemCompraContaFavorecido::AplicaTipoPessoa()
{
    const int item = rdgTipoFavorecido->ItemIndex();
    if (item < 0)
        return;
    lblCnpjCpf->SetCaption(item == 0 ? "CNPJ" : "CPF");
    Q_Aux.Close();
    Q_Aux.Open();
    const std::string cnpj = Q_Aux.IsEmpty() ? "" : Q_Aux.FieldByName("MASCARA_CNPJ").AsString();
    const std::string cpf = Q_Aux.IsEmpty() ? "" : Q_Aux.FieldByName("MASCARA_CPF").AsString();
    edtCnpjCpf->SetEditMask(MascaraDocumento(item == 0 ? "J" : "F", cnpj, cpf));
}

void TF_OrdemCompraContaFavorecido::rdgTipoFavorecidoClick(ui::Component*) { AplicaTipoPessoa(); }

void TF_OrdemCompraContaFavorecido::DBEdit3Exit(ui::Component*)
{
    db::Query& c = conta();
    if (!c.InEditMode())
        return;
    db::Field& banco = c.FieldByName("CODIGO_BANCO");
    if (vazio(banco) || banco.AsFloat() == 0) {
        ui::MessageDlg("Este Banco não existe!", ui::MsgDlgType::Error, ui::mbOK);
        return;
    }
    c.FieldByName("DESCRICAO").SetValue(BuscaCampo("ZEPTA_FIN.BANCO", "NOME", "CODIGO_BANCO", banco.Value()));
}

void TF_OrdemCompraContaFavorecido::SpeedButton12Click(ui::Component*)
{
    const db::Variant v =
        forms::PesquisaGlobal(" select /*PRG# 3357*/ codigo_banco \"Banco\", nome \"Nome\" from zepta_fin.banco ", {},
                              1, 1, 3, forms::pgWordSearch);
    if (v.isNull())
        return;
    conta().FieldByName("CODIGO_BANCO").SetValue(v);
    DBEdit3Exit(DBEdit3);
}

void TF_OrdemCompraContaFavorecido::SpeedButton3Click(ui::Component*)
{
    if (auto e = EscolheContaFavorecido(detalhe_.MainTable->FieldByName("ID_ENTIDADE_PROPRIETARIO").Value())) {
        db::Query& c = conta();
        c.FieldByName("FAVORECIDO").SetValue(e->Favorecido);
        c.FieldByName("CNPJ_CPF_FAVORECIDO").SetValue(e->Documento);
        c.FieldByName("CODIGO_BANCO").SetValue(e->Banco);
        DBEdit3Exit(DBEdit3);
        c.FieldByName("ID_CONTA_CORRENTE_ENTIDADE").SetValue(e->IdConta);
        c.FieldByName("AGENCIA").SetValue(e->Agencia);
        c.FieldByName("DIGITO_AGENCIA").SetValue(e->DigitoAgencia);
        c.FieldByName("CONTA").SetValue(e->Conta);
        c.FieldByName("DIGITO_CONTA").SetValue(e->DigitoConta);
        c.FieldByName("TIPO_CONTA").SetValue(e->TipoConta);
        c.FieldByName("TIPO_PESSOA_FAVORECIDO").SetValue(e->TipoPessoa);
    }
    AplicaTipoPessoa();
}

double TF_OrdemCompraContaFavorecido::resolveConta()
{
    db::Query& c = conta();
    const db::Variant vendedor = detalhe_.MainTable->FieldByName("ID_ENTIDADE_PROPRIETARIO").Value();
    const auto v = [&c](const char* nome) { return c.FieldByName(nome).Value(); };
    Consulta existente("select /*PRG# 3357*/ id_conta_corrente_entidade from zepta_fin.conta_corrente_entidade"
                       " where id_entidade = :e and codigo_banco = :b and conta = :c and agencia = :a"
                       " order by id_conta_corrente_entidade");
    db::Query& q = existente.valor("E", vendedor)
                       .valor("B", v("CODIGO_BANCO"))
                       .valor("C", v("CONTA"))
                       .valor("A", v("AGENCIA"))
                       .abre();
    if (!q.IsEmpty()) {
        const double id = q.FieldByName("ID_CONTA_CORRENTE_ENTIDADE").AsFloat();
        if (!vazio(c.FieldByName("CNPJ_CPF_FAVORECIDO")))
            executa("update /*PRG# 3357*/ zepta_fin.conta_corrente_entidade set cnpj_cpf_favorecido = :d"
                    " where id_conta_corrente_entidade = :k",
                    {{"D", v("CNPJ_CPF_FAVORECIDO")}, {"K", db::Variant(id)}});
        return id;
    }
    // A new account of the seller, with its kind of account so that the list shows it as typed.
    const double id = ProximoSequencial("ZEPTA_FIN.SQ_CONTA_CORRENTE_ENTIDADE");
    executa("insert /*PRG# 3357*/ into zepta_fin.conta_corrente_entidade (id_conta_corrente_entidade, codigo_banco,"
            " id_entidade, conta, agencia, nome, ativa, cnpj_cpf_favorecido, tipo_pessoa_favorecido, digito_agencia,"
            " digito_conta, tipo_conta) values (:k, :b, :e, :c, :a, :n, 1, :d, :t, :da, :dc, :tc)",
            {{"K", db::Variant(id)},
             {"B", v("CODIGO_BANCO")},
             {"E", vendedor},
             {"C", v("CONTA")},
             {"A", v("AGENCIA")},
             {"N", v("FAVORECIDO")},
             {"D", v("CNPJ_CPF_FAVORECIDO")},
             {"T", v("TIPO_PESSOA_FAVORECIDO")},
             {"DA", v("DIGITO_AGENCIA")},
             {"DC", v("DIGITO_CONTA")},
             {"TC", v("TIPO_CONTA")}});
    return id;
}

void TF_OrdemCompraContaFavorecido::B_GravaClick(ui::Component*)
{
    // The edit in use hands its text over first.
    SetActiveControl(nullptr);
    db::Query& c = conta();
    const double vendedor = detalhe_.MainTable->FieldByName("ID_ENTIDADE_PROPRIETARIO").AsFloat();
    if (!detalhe_.ValidaContaFavorecido(vendedor, c.FieldByName("CODIGO_BANCO").AsFloat(),
                                        c.FieldByName("AGENCIA").AsString(), c.FieldByName("CONTA").AsString()))
        Recusar(Recusa {"Atenção! Conta Corrente do Favorecido esta Inativa no Cadastro de Fornecedor! Não pode ser "
                        "utilizada, por favor verifique.",
                        ui::MsgDlgType::Warning, true, "DBEdit3"},
                this);
    if (c.InEditMode()) {
        const db::Field& banco = c.FieldByName("CODIGO_BANCO");
        const bool bancoInformado = !vazio(banco);
        RecusaSe(RegraContaFavorecido(
                     {.Favorecido = c.FieldByName("FAVORECIDO").AsString(),
                      .Banco = bancoInformado ? std::optional<double>(banco.AsFloat()) : std::nullopt,
                      .BancoExiste = Consulta("select /*PRG# 3357*/ 1 from zepta_fin.banco where codigo_banco = :b")
                                         .num("B", bancoInformado ? banco.AsFloat() : 0)
                                         .temLinha(),
                      .Agencia = c.FieldByName("AGENCIA").AsString(),
                      .Conta = c.FieldByName("CONTA").AsString()}),
                 this);
        // The registry, the supplier row and the person type are written with the link, or not at all.
        db::OwnTransaction transacao(BaseDados());
        const double id = resolveConta();
        if (id > 0)
            c.FieldByName("ID_CONTA_CORRENTE_ENTIDADE").SetAsFloat(id);
        const auto v = [&c](const char* nome) { return c.FieldByName(nome).Value(); };
        const bool fornecedor = !forms::DireitosDoFormulario(payables::kFormularioFornecedor).NO_Update;
        detalhe_.GravaContaNoFornecedor({.Favorecido = v("FAVORECIDO"),
                                         .Documento = v("CNPJ_CPF_FAVORECIDO"),
                                         .Banco = v("CODIGO_BANCO"),
                                         .Agencia = v("AGENCIA"),
                                         .DigitoAgencia = v("DIGITO_AGENCIA"),
                                         .Conta = v("CONTA"),
                                         .DigitoConta = v("DIGITO_CONTA"),
                                         .TipoConta = v("TIPO_CONTA"),
                                         .TipoPessoa = v("TIPO_PESSOA_FAVORECIDO"),
                                         .IdConta = db::Variant(id)},
                                        rdgTipoFavorecido->Value(), fornecedor);
        c.Post();
        try {
            forms::AplicaNaTransacao(c);
        } catch (...) {
            // A link that cannot be written is dropped with the error: nothing of it stays.
            c.CancelUpdates();
            throw;
        }
        transacao.commit();
    }
    Close();
}

ui::TForm* ContaFavorecidoDemonstracao(ui::Component* owner)
{
    if (F_OrdemCompraDetalhe == nullptr)
        DetalheDemonstracao(owner);
    TF_OrdemCompraDetalhe& d = *F_OrdemCompraDetalhe;
    if (!d.Q_AcertoContasBancarias.Active()) {
        d.Q_AcertoContasBancarias.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(d.IdOrdem());
        d.Q_AcertoContasBancarias.Open();
    }
    if (!d.Q_AcertoContasBancarias.InEditMode())
        d.Q_AcertoContasBancarias.Append();
    return ui::TForm::Create<TF_OrdemCompraContaFavorecido>(owner, d);
}

} // namespace zepta::purchase_orders
