#include "module/purchase_orders/advances/U_OrdemCompraContaFavorecido.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_HabilitaControles.h"
#include "module/common/U_Recusa.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/forms/C_DetailGrid5.h"
#include "module/payables/banks/ContaFornecedor.h"
#include "module/purchase_orders/advances/U_OrdemCompraAdiantamento.h"
#include "module/purchase_orders/advances/U_OrdemCompraAdiantamentoRegras.h"
#include "module/purchase_orders/advances/U_PainelContaFavorecido.h"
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

// The payee panel over the link's fields.
constexpr CamposContaFavorecido kCamposContaAcerto {.Grupo = " Favorecido ",
                                                    .RotuloNome = "Nome",
                                                    .Favorecido = "FAVORECIDO",
                                                    .Banco = "CODIGO_BANCO",
                                                    .NomeBanco = "DESCRICAO",
                                                    .Agencia = "AGENCIA",
                                                    .RotuloConta = "Conta",
                                                    .Conta = "CONTA",
                                                    .DigitoConta = "DIGITO_CONTA",
                                                    .IdConta = "ID_CONTA_CORRENTE_ENTIDADE"};

void executa(const std::string& sql, const std::map<std::string, db::Variant>& valores)
{
    db::Query q;
    PreparaConsulta(q, sql);
    for (const auto& [nome, v] : valores)
        q.ParamByName(nome).SetValue(v);
    q.ExecSQL();
}

} // namespace

TF_OrdemCompraContaFavorecido::TF_OrdemCompraContaFavorecido(ui::Component* owner,
                                                             const ContextoContaFavorecido& contexto)
    : forms::TF_Single_Form5(owner)
    , contexto_(contexto)
{
    SetName("F_OrdemCompraContaFavorecido");
    SetCaption("Contas Bancárias do Favorecido");
    B_Sair->SetHint("Fechar a janela");

    using namespace ui::table;
    using F = TF_OrdemCompraContaFavorecido;
    ui::table::Table linhas = {
        {New(B_Grava, forms::BotaoDeBarra),
         "B_Grava",
         "ToolBar1",
         "&Grava",
         "Gravar e fechar a tela",
         {},
         On(&F::B_GravaClick)},
        {Existing(), "Panel_ToolBar", "", "", "", Line()},
        {Group(), "Corpo", "", "", "", Fill(), {}, Lines()},
    };
    const ui::table::Table painel = LinhasContaFavorecido(*this, "Corpo", kCamposContaAcerto);
    linhas.insert(linhas.end(), painel.begin(), painel.end());
    Build(*this, linhas, Flush());
    // F3 in the bank code runs its search.
    Build(*this, {Bind("DBEdit3", {Exit(&F::DBEdit3Exit), KeyClicks(ui::VK_F3, "SpeedButton12")})});
    // The bar's order: "&Grava", then "&Sair".
    B_Grava->SetTag(0);
    B_Sair->SetTag(1);
    for (ui::Component* c : ComponentList())
        if (auto* d = dynamic_cast<ui::DataBound*>(c); d != nullptr)
            d->SetDataSource(&contexto_.FonteConta);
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
    AplicaTipoPessoaFavorecido(rdgTipoFavorecido->ItemIndex(), *lblCnpjCpf, *edtCnpjCpf, Q_Aux);
}

void TF_OrdemCompraContaFavorecido::rdgTipoFavorecidoClick(ui::Component*) { AplicaTipoPessoa(); }

void TF_OrdemCompraContaFavorecido::DBEdit3Exit(ui::Component*) { MostraNomeBanco(conta(), kCamposContaAcerto); }

void TF_OrdemCompraContaFavorecido::SpeedButton12Click(ui::Component*)
{
    const db::Variant v = PesquisaBanco();
    if (v.isNull())
        return;
    conta().FieldByName("CODIGO_BANCO").SetValue(v);
    DBEdit3Exit(DBEdit3);
}

void TF_OrdemCompraContaFavorecido::SpeedButton3Click(ui::Component*)
{
    if (auto e = EscolheContaFavorecido(contexto_.Ordem.FieldByName("ID_ENTIDADE_PROPRIETARIO").Value(),
                                        ListaContasFavorecido::Acerto))
        TomaContaFavorecido(conta(), kCamposContaAcerto, *e, [this] { AplicaTipoPessoa(); });
    AplicaTipoPessoa();
}

double TF_OrdemCompraContaFavorecido::resolveConta()
{
    db::Query& c = conta();
    const db::Variant vendedor = contexto_.Ordem.FieldByName("ID_ENTIDADE_PROPRIETARIO").Value();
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
        if (!CampoVazio(c.FieldByName("CNPJ_CPF_FAVORECIDO")))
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
    const double vendedor = contexto_.Ordem.FieldByName("ID_ENTIDADE_PROPRIETARIO").AsFloat();
    if (!ValidaContaFavorecido(vendedor, c.FieldByName("CODIGO_BANCO").AsFloat(), c.FieldByName("AGENCIA").AsString(),
                               c.FieldByName("CONTA").AsString()))
        Recusar(Recusa {"Atenção! Conta Corrente do Favorecido esta Inativa no Cadastro de Fornecedor! Não pode ser "
                        "utilizada, por favor verifique.",
                        ui::MsgDlgType::Warning, true, "DBEdit3"},
                this);
    if (c.InEditMode()) {
        const db::Field& banco = c.FieldByName("CODIGO_BANCO");
        const bool bancoInformado = !CampoVazio(banco);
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
        const bool fornecedor = !forms::DireitosDoFormulario(payables::kFormularioFornecedor).NO_Update;
        ContaFavorecido nova = ContaDaLinha(c, kCamposContaAcerto);
        nova.IdConta = db::Variant(id);
        GravaContaNoFornecedor(contexto_.Ordem.FieldByName("ID_ENTIDADE_PROPRIETARIO").Value(), nova,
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

} // namespace zepta::purchase_orders
