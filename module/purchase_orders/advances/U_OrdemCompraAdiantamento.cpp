#include "module/purchase_orders/advances/U_OrdemCompraAdiantamento.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_Recusa.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/forms/U_Preview.h"
#include "module/forms/U_SaidaRelatorio.h"
#include "module/payables/banks/ContaFornecedor.h"
#include "module/purchase_orders/advances/U_OrdemCompraAdiantamentoRegras.h"
#include "module/purchase_orders/advances/U_PainelContaFavorecido.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

#include <string>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;
namespace sys = platform::sys;
namespace rpt = platform::report;

TF_OrdemCompraAdiantamento* F_OrdemCompraAdiantamento = nullptr;

namespace {

auto campo(std::string nome)
{
    return [nome = std::move(nome)](auto& c) {
        c.SetDataField(nome);
        if constexpr (requires { c.SetCharCase(ui::CharCase::UpperCase); })
            c.SetCharCase(ui::CharCase::UpperCase);
    };
}

// The payee panel over the advance's fields.
constexpr CamposContaFavorecido kCamposAdiantamento {.Grupo = "Favorecido",
                                                     .RotuloNome = "Favorecido",
                                                     .Favorecido = "Favorecido",
                                                     .Banco = "Banco",
                                                     .NomeBanco = "Nome Banco",
                                                     .Agencia = "Agência",
                                                     .RotuloConta = "Conta Corrente",
                                                     .Conta = "Conta Corrente",
                                                     .DigitoConta = "DIGITO_CONTA_CORRENTE"};

} // namespace

TF_OrdemCompraAdiantamento::TF_OrdemCompraAdiantamento(ui::Component* owner, const ContextoAdiantamento& contexto)
    : forms::TF_DetailGrid5(owner)
    , contexto_(contexto)
{
    SetName("F_OrdemCompraAdiantamento");
    SetCaption("Adiantamentos");

    using namespace ui::table;
    using F = TF_OrdemCompraAdiantamento;
    ui::table::Table linhas = {
        {New(B_Imprimir, forms::BotaoDeBarra),
         "B_Imprimir",
         "ToolBar1",
         "&Imprimir",
         "Imprimir o adiantamento",
         {},
         On(&F::B_ImprimirClick)},
        {Existing(), "Panel_ToolBar", "", "", "", Line()},
        {Group(), "Corpo", "", "", "", Fill(), {}, Lines()},
        {New(Label1), "Label1", "Corpo", "Data Pagamento", "", ui::table::Caption()},
        {New(WimbelDBDateTimeEdit1, campo("Data Pagamento")), "WimbelDBDateTimeEdit1", "Corpo", "", "", Editor(16)},
        {New(Label2), "Label2", "Corpo", "Tipo", "", ui::table::Caption()},
        {New(DBComboBox1,
             [](ui::TDBComboBox& c) {
                 c.SetDataField("Tipo");
                 c.SetStyle(ui::TComboBox::Style::DropDownList);
                 c.SetItems({std::begin(kTiposAdiantamento), std::end(kTiposAdiantamento)});
             }),
         "DBComboBox1", "Corpo", "", "", Editor(16), Exit(&F::DBComboBox1Exit)},
        {New(Label3), "Label3", "Corpo", "Valor", "", ui::table::Caption()},
        {New(DBEdit1, campo("Valor")), "DBEdit1", "Corpo", "", "", Editor(14)},
        {New(Label4), "Label4", "Corpo", "Espécie Título", "", ui::table::Caption()},
        {New(DBLookupComboBox1,
             [this](ui::TDBLookupComboBox& c) {
                 c.SetListSource(&DS_Especie_Titulo);
                 c.SetKeyField("SEQUENCIAL_ESPECIE_TITULO");
                 c.SetListField("DESCRICAO");
             }),
         "DBLookupComboBox1", "Corpo", "", "", Editor(30)},
        {New(lblEmpenho), "lblEmpenho", "Corpo", "Empenho", "", ui::table::Caption()},
        {Group(), "grpEmpenho", "Corpo", "", "", Editor()},
        {New(DBEdit6, campo("CODIGO_EMPENHO")), "DBEdit6", "grpEmpenho", "", "", Beside(10), Exit(&F::DBEdit6Exit)},
        {New(SpeedButton1, forms::BotaoLupa), "SpeedButton1", "grpEmpenho", "", "Pesquisa Empenho", Beside(),
         On(&F::SpeedButton1Click)},
        {New(DBText1, forms::TextoDe("DESCRICAO_EMPENHO")), "DBText1", "grpEmpenho", "", "", Beside(44)},
        {Spring(), "", "grpEmpenho", "", "", Beside()},
        {New(Label5), "Label5", "Corpo", "Local", "", ui::table::Caption()},
        {Group(), "grpLocal", "Corpo", "", "", Editor()},
        {New(DBEdit7, campo("CODIGO_EMPRESA_LOCAL")), "DBEdit7", "grpLocal", "", "", Beside(10), Exit(&F::DBEdit7Exit)},
        {New(SpeedButton2, forms::BotaoLupa), "SpeedButton2", "grpLocal", "", "Pesquisa Empresa", Beside(),
         On(&F::SpeedButton2Click)},
        {New(DBText3, forms::TextoDe("RAZAO_SOCIAL_EMPRESA")), "DBText3", "grpLocal", "", "", Beside(44)},
        {Spring(), "", "grpLocal", "", "", Beside()},
        {New(DBCheckBox1,
             [](ui::TDBCheckBox& c) {
                 c.SetDataField("DEDUZ_ACERTO_FINAL");
                 c.SetValueChecked("1");
                 c.SetValueUnchecked("0");
             }),
         "DBCheckBox1", "Corpo", "Deduzir do Acerto Final", "", Line()},

        {New(ChkBxIncluirContaCorrenteEntidade), "ChkBxIncluirContaCorrenteEntidade", "GroupBox1",
         "Atualizar Conta no Cadastro do Fornecedor", "", Line()},
    };
    const ui::table::Table painel = LinhasContaFavorecido(*this, "Corpo", kCamposAdiantamento);
    linhas.insert(linhas.end() - 1, painel.begin(), painel.end());
    Build(*this, linhas, Flush());
    for (ui::Component* c : ComponentList())
        if (auto* d = dynamic_cast<ui::DataBound*>(c); d != nullptr && c != DBLookupComboBox1)
            d->SetDataSource(&contexto_.FonteAdiantamento);
    // F3 in a code runs its search.
    Build(*this,
          {
              Bind("DBEdit3", {Exit(&F::DBEdit3Exit), KeyClicks(ui::VK_F3, "SpeedButton12")}),
              Bind("DBEdit6", {Exit(&F::DBEdit6Exit), KeyClicks(ui::VK_F3, "SpeedButton1")}),
              Bind("DBEdit7", {Exit(&F::DBEdit7Exit), KeyClicks(ui::VK_F3, "SpeedButton2")}),
          });
    FirstTabField = WimbelDBDateTimeEdit1;

    PreparaConsulta(Q_Especie_Titulo, "Q_Especie_Titulo",
                    "select /*PRG# 3357*/ e.sequencial_especie_titulo, e.descricao from zepta_fin.especie_titulo e"
                    " where exists (select 1 from zepta_fin.especie_titulo_usuario u"
                    " where u.id_especie_titulo = e.sequencial_especie_titulo and u.usuario = :usuario)"
                    " order by e.descricao");
    DS_Especie_Titulo.SetDataSet(&Q_Especie_Titulo);
    PreparaConsulta(Q_AdiantamentoICMS, "Q_AdiantamentoICMS",
                    "select /*PRG# 3357*/ p.empenho_adiantamento_icms,"
                    " zepta_pec.pkg_adiantamento_compra_gado.valor_adiantamento_icms(:id_ordem_compra_gado) valor_icms"
                    " from zepta_pec.parametros p where p.codigo_empresa = :codigo_empresa");
    PreparaConsulta(Q_Aux, "Q_Aux", "select /*PRG# 3357*/ mascara_cnpj, mascara_cpf from zepta.config_zepta");
    const db::Variant plano = ValorConfiguracao("PLANO_CONTAS_UNIFICADO");
    plano_contas_unificado = plano.isNull() ? 0 : int(plano.asNumber());
}

TF_OrdemCompraAdiantamento::~TF_OrdemCompraAdiantamento()
{
    for (ui::Component* c : ComponentList())
        if (auto* d = dynamic_cast<ui::DataBound*>(c); d != nullptr && c != DBLookupComboBox1)
            d->SetDataSource(nullptr);
    DBLookupComboBox1->SetListSource(nullptr);
    if (F_OrdemCompraAdiantamento == this)
        F_OrdemCompraAdiantamento = nullptr;
}

db::Variant TF_OrdemCompraAdiantamento::EspecieEscolhida() const
{
    if (!Q_Especie_Titulo.Active())
        return {};
    return DBLookupComboBox1->KeyValue();
}

void TF_OrdemCompraAdiantamento::FormShow(ui::Component* Sender)
{
    forms::TF_DetailGrid5::FormShow(Sender);
    if (WimbelDBDateTimeEdit1->CanFocus())
        WimbelDBDateTimeEdit1->SetFocus();
    Q_Especie_Titulo.Close();
    Q_Especie_Titulo.ParamByName("USUARIO").SetAsString(sys::upperCase(sys::trim(UsuarioBanco())));
    Q_Especie_Titulo.Open();
    db::Query& a = adiantamento();
    const bool existente = a.State() == db::DataSetState::Edit;
    DBLookupComboBox1->SetKeyValue(a.FieldByName("SEQUENCIAL_ESPECIE_TITULO").Value());
    if (existente)
        Q_Especie_Titulo.Locate("SEQUENCIAL_ESPECIE_TITULO", a.FieldByName("SEQUENCIAL_ESPECIE_TITULO").Value());
    DBEdit7->SetEnabled(!existente);
    SpeedButton2->SetEnabled(!existente);
    DBEdit7->SetColor(existente ? ui::clMenu : ui::clWindow);
    B_Imprimir->SetEnabled(existente);
    const db::Variant plano = ValorConfiguracao("PLANO_CONTAS_UNIFICADO");
    plano_contas_unificado = plano.isNull() ? 0 : int(plano.asNumber());
    lblEmpenho->SetCaption(plano_contas_unificado == 1 ? "Conta Contábil" : "Empenho");
    ChkBxIncluirContaCorrenteEntidade->SetChecked(false);
    AplicaTipoPessoa();
}

void TF_OrdemCompraAdiantamento::AplicaTipoPessoa()
{
    AplicaTipoPessoaFavorecido(rdgTipoFavorecido->ItemIndex(), *lblCnpjCpf, *edtCnpjCpf, Q_Aux);
}

void TF_OrdemCompraAdiantamento::rdgTipoFavorecidoClick(ui::Component*) { AplicaTipoPessoa(); }

void TF_OrdemCompraAdiantamento::DBComboBox1Exit(ui::Component*)
{
    db::Query& a = adiantamento();
    if (!a.InEditMode())
        return;
    if (CampoVazio(a.FieldByName("Favorecido")) && CampoVazio(a.FieldByName("Banco")) &&
        CampoVazio(a.FieldByName("Agência")) && CampoVazio(a.FieldByName("Conta Corrente"))) {
        // The seller's account registered for this type of advance; the branch is copied as text.
        Consulta conta("select /*PRG# 3357*/ nome, codigo_banco, agencia, conta"
                       " from zepta_fin.conta_corrente_entidade where tipo = :tipo and id_entidade = :e"
                       " order by id_conta_corrente_entidade");
        db::Query& c = conta.valor("TIPO", a.FieldByName("Tipo").Value())
                           .valor("E", contexto_.Ordem->FieldByName("ID_ENTIDADE_PROPRIETARIO").Value())
                           .abre();
        const bool tem = !c.IsEmpty();
        a.FieldByName("Favorecido").SetValue(tem ? c.FieldByName("NOME").Value() : db::Variant());
        a.FieldByName("Banco").SetValue(tem ? c.FieldByName("CODIGO_BANCO").Value() : db::Variant());
        a.FieldByName("Agência").SetValue(tem ? c.FieldByName("AGENCIA").Value() : db::Variant());
        a.FieldByName("Conta Corrente").SetValue(tem ? c.FieldByName("CONTA").Value() : db::Variant());
        a.FieldByName("Nome Banco")
            .SetValue(tem ? BuscaCampo("ZEPTA_FIN.BANCO", "NOME", "CODIGO_BANCO", c.FieldByName("CODIGO_BANCO").Value())
                          : db::Variant());
    }
    if (a.FieldByName("Tipo").AsString() == kAdiantamentoIcmsCompra && CampoVazio(a.FieldByName("Valor"))) {
        Q_AdiantamentoICMS.Close();
        Q_AdiantamentoICMS.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(contexto_.IdOrdem());
        Q_AdiantamentoICMS.ParamByName("CODIGO_EMPRESA").SetValue(contexto_.Ordem->FieldByName("Empresa").Value());
        Q_AdiantamentoICMS.Open();
        if (!Q_AdiantamentoICMS.IsEmpty()) {
            a.FieldByName("Valor").SetValue(Q_AdiantamentoICMS.FieldByName("VALOR_ICMS").Value());
            a.FieldByName("CODIGO_EMPENHO")
                .SetValue(Q_AdiantamentoICMS.FieldByName("EMPENHO_ADIANTAMENTO_ICMS").Value());
            DBEdit6Exit(DBEdit6);
        }
    }
}

void TF_OrdemCompraAdiantamento::DBEdit3Exit(ui::Component*) { MostraNomeBanco(adiantamento(), kCamposAdiantamento); }

void TF_OrdemCompraAdiantamento::DBEdit6Exit(ui::Component*)
{
    db::Query& a = adiantamento();
    if (!a.InEditMode())
        return;
    db::Field& codigo = a.FieldByName("CODIGO_EMPENHO");
    a.FieldByName("DESCRICAO_EMPENHO")
        .SetValue(CampoVazio(codigo) ? db::Variant()
                                     : BuscaCampo("ZEPTA_GER.EMPENHO", "DESCRICAO", "CODIGO_EMPENHO", codigo.Value()));
}

void TF_OrdemCompraAdiantamento::DBEdit7Exit(ui::Component*)
{
    db::Query& a = adiantamento();
    if (!a.InEditMode())
        return;
    db::Field& codigo = a.FieldByName("CODIGO_EMPRESA_LOCAL");
    a.FieldByName("RAZAO_SOCIAL_EMPRESA")
        .SetValue(CampoVazio(codigo)
                      ? db::Variant()
                      : BuscaCampo("ZEPTA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", codigo.Value()));
}

void TF_OrdemCompraAdiantamento::SpeedButton12Click(ui::Component*)
{
    const db::Variant v = PesquisaBanco();
    if (v.isNull())
        return;
    adiantamento().FieldByName("Banco").SetValue(v);
    DBEdit3Exit(DBEdit3);
}

void TF_OrdemCompraAdiantamento::SpeedButton1Click(ui::Component*)
{
    // The company is bound, the user is the session's USER.
    const db::Variant empresa = CodigoInteiro(contexto_.Ordem->FieldByName("Empresa").Value());
    const std::string sql = plano_contas_unificado != 0
        ? " select /*PRG# 3357*/ distinct e.descricao \"Descrição\", e.codigo_empenho \"Código Conta Contábil\""
          "   from zepta_ger.empenho e, zepta_fis.conta_contabil cc, zepta_fis.conta_contabil_objeto_custo co"
          "  where e.ativo = 1 and e.tipo_empenho_financeiro = 1 and e.codigo_empenho = cc.conta"
          "    and co.codigo_conta_contabil(+) = cc.codigo_conta_contabil"
          "    and (cc.codigo_empresa = :EMPRESA"
          " or cc.codigo_empresa in (select f.codigo_empresa from zepta_fis.filial f"
          " where f.codigo_empresa_filial = :EMPRESA))"
          "    and zepta_fis.pkg_conta_contabil.possui_filhos(cc.codigo_conta_contabil) = 0 "
        : " select /*PRG# 3357*/ distinct e.descricao \"Descrição\", e.codigo_empenho \"Código Empenho\""
          "   from zepta_ger.empenho e, zepta_ger.empenho_conta ec, zepta_ger.grupo_empenho g,"
          "        zepta_ger.objeto_custo_funcionario ocf, zepta_rh.funcionario f"
          "  where e.ativo = 1 and e.tipo_empenho_financeiro = 1 and ec.codigo_empenho = e.codigo_empenho"
          "    and ec.codigo_empresa = :EMPRESA"
          "    and g.codigo_grupo_empenho = e.codigo_grupo_empenho"
          "    and ocf.codigo_objeto_custo = ec.codigo_objeto_custo"
          "    and f.codigo_funcionario = ocf.codigo_funcionario and f.username = USER ";
    const db::Variant v = forms::PesquisaGlobal(sql, {{"EMPRESA", empresa}}, 2, 1, 3, forms::pgWordSearch);
    if (v.isNull())
        return;
    adiantamento().FieldByName("CODIGO_EMPENHO").SetValue(v);
    DBEdit6Exit(DBEdit6);
}

void TF_OrdemCompraAdiantamento::SpeedButton2Click(ui::Component*)
{
    if (!DBEdit7->Enabled())
        return;
    const db::Variant v =
        forms::PesquisaGlobal(" SELECT /*PRG# 3357*/ CODIGO_EMPRESA \"Código\",RAZAO_SOCIAL \"Razão Social\" "
                              " FROM ZEPTA_FIS.EMPRESA ",
                              {}, 1, 1, 3, forms::pgWordSearch);
    if (v.isNull())
        return;
    adiantamento().FieldByName("CODIGO_EMPRESA_LOCAL").SetValue(v);
    DBEdit7Exit(DBEdit7);
}

void TF_OrdemCompraAdiantamento::SpeedButton3Click(ui::Component*)
{
    if (auto c = EscolheContaFavorecido(contexto_.Ordem->FieldByName("ID_ENTIDADE_PROPRIETARIO").Value(),
                                        ListaContasFavorecido::Adiantamento))
        TomaContaFavorecido(adiantamento(), kCamposAdiantamento, *c, [this] { AplicaTipoPessoa(); });
    AplicaTipoPessoa();
}

void TF_OrdemCompraAdiantamento::B_GravaClick(ui::Component*)
{
    ExecutaOnExit();
    db::Query& a = adiantamento();
    const double vendedor = contexto_.Ordem->FieldByName("ID_ENTIDADE_PROPRIETARIO").AsFloat();
    if (!ValidaContaFavorecido(vendedor, a.FieldByName("Banco").AsFloat(), a.FieldByName("Agência").AsString(),
                               a.FieldByName("Conta Corrente").AsString()))
        Recusar(Recusa {"Atenção! Conta Corrente do Favorecido esta Inativa no Cadastro de Fornecedor! Não pode ser "
                        "utilizada, por favor verifique.",
                        ui::MsgDlgType::Warning, true, "DBEdit3"},
                this);
    const bool fornecedor = ChkBxIncluirContaCorrenteEntidade->Checked();
    if (fornecedor) {
        const db::Field& banco = a.FieldByName("Banco");
        RecusaSe(
            RegraAtualizaFornecedor({a.FieldByName("Favorecido").AsString(),
                                     CampoVazio(banco) ? std::nullopt : std::optional<double>(banco.AsFloat()), false,
                                     a.FieldByName("Agência").AsString(), a.FieldByName("Conta Corrente").AsString()}),
            this);
        if (forms::DireitosDoFormulario(payables::kFormularioFornecedor).NO_Update)
            Recusar("Usuário sem permissão para alterar o cadastro de fornecedores!");
    }
    {
        // The supplier's bank data are written with the advance, or not at all.
        db::OwnTransaction transacao(BaseDados());
        if (fornecedor)
            GravaContaNoFornecedor(contexto_.Ordem->FieldByName("ID_ENTIDADE_PROPRIETARIO").Value(),
                                   ContaDaLinha(a, kCamposAdiantamento), rdgTipoFavorecido->Value());
        Grava();
        transacao.commit();
    }
    Close();
}

std::unique_ptr<TFolhaAdiantamento> TF_OrdemCompraAdiantamento::FolhaAdiantamento()
{
    auto folha = std::make_unique<TFolhaAdiantamento>();
    db::Query& a = adiantamento();
    db::DataSet& o = *contexto_.Ordem;
    const auto par = [&](const std::string& x, const std::string& y) {
        return sys::trim(x).empty() && sys::trim(y).empty() ? std::string() : x + " - " + y;
    };
    const std::string especie = DBLookupComboBox1->Text();
    const std::vector<std::pair<const char*, std::string>> valores = {
        {"ORDEM", a.FieldByName("ID_ORDEM_COMPRA_GADO").AsString()},
        {"ASSESSOR", par(o.FieldByName("Código Assessor").AsString(), o.FieldByName("Assessor Pecuário").AsString())},
        {"PECUARISTA", par(o.FieldByName("Código Pecuarista").AsString(), o.FieldByName("Pecuarista").AsString())},
        {"PROPRIEDADE",
         par(o.FieldByName("ID_PROPRIEDADE_RURAL").AsString(), o.FieldByName("Propriedade Rural").AsString())},
        {"DATA", a.FieldByName("Data Pagamento").DisplayText()},
        {"TIPO", a.FieldByName("Tipo").AsString()},
        {"VALOR", a.FieldByName("Valor").DisplayText()},
        {"ESPECIE", especie},
        {"CONTA_CONTABIL",
         par(a.FieldByName("CODIGO_EMPENHO").AsString(), a.FieldByName("DESCRICAO_EMPENHO").AsString())},
        {"LOCAL",
         par(a.FieldByName("CODIGO_EMPRESA_LOCAL").AsString(), a.FieldByName("RAZAO_SOCIAL_EMPRESA").AsString())},
        {"NOME", a.FieldByName("Favorecido").AsString()},
        {"BANCO", par(a.FieldByName("Banco").AsString(), a.FieldByName("Nome Banco").AsString())},
        {"AGENCIA", a.FieldByName("Agência").AsString()},
        {"DIGITO_AGENCIA", a.FieldByName("DIGITO_AGENCIA").AsString()},
        {"CONTA", a.FieldByName("Conta Corrente").AsString()},
        {"DIGITO_CONTA", a.FieldByName("DIGITO_CONTA_CORRENTE").AsString()},
        {"TIPO_CONTA",
         DBRadioGroup1->ItemIndex() == 1       ? "Conta Poupança"
             : DBRadioGroup1->ItemIndex() == 0 ? "Conta Corrente"
                                               : ""},
        {"DOCUMENTO", edtCnpjCpf->EditText()},
        {"USUARIO", UsuarioBanco()},
    };
    for (const auto& [nome, _] : valores)
        folha->Linha.AddFieldDef(nome, db::FieldType::String, 200);
    folha->Linha.CreateDataSet();
    folha->Linha.Append();
    for (const auto& [nome, valor] : valores)
        folha->Linha.FieldByName(nome).SetAsString(valor);
    folha->Linha.Post();
    folha->Linhas = std::make_unique<TLinhasDataSet>(folha->Linha);

    rpt::Report& r = folha->ppReport1;
    r.name = "ppReport1";
    r.title = "Adiantamento Ordem Compra Matéria-Prima";
    r.page = rpt::PageSetup::a4(6.35);
    r.source = folha->Linhas.get();
    const double largura = r.page.bodyWidth();
    const rpt::RowStyle linhas {.width = largura};
    const auto par2 = [](const char* rotulo, const char* campo, double w = 0, bool mesma = false) {
        return rpt::BandRow {.caption = rotulo,
                             .field = campo,
                             .width = w,
                             .sameLine = mesma,
                             .captionName = std::string("ppLabel") + campo,
                             .fieldName = std::string("ppDB") + campo};
    };

    rpt::Band& cab = r.pageHeader();
    cab.name = "ppHeaderBand1";
    cab.height = 24;
    rpt::Image& logo = cab.add<rpt::Image>("ppImage1");
    logo.setBounds(0, 0, 40, 20);
    logo.fit = rpt::ImageFit::Proportional;
    try {
        forms::CarregaLogotipo(logo);
    } catch (...) {
        // A logo that cannot be read leaves the sheet without it.
    }
    rpt::BandRow titulo {.caption = "Adiantamento Ordem Compra Matéria-Prima", .captionName = "ppLabelTitulo"};
    titulo.font = rpt::Font {"Arial", 12, true};
    cab.addRows({titulo}, {.left = 44, .top = 6, .width = largura - 44});

    rpt::Band& det = r.detail();
    det.name = "ppDetailBand1";
    det.addRows({par2("Adiantamento da Ordem de Compra:", "ORDEM"), par2("Assessor Pecuário:", "ASSESSOR"),
                 par2("Pecuarista:", "PECUARISTA"), par2("Propriedade:", "PROPRIEDADE"),
                 par2("Data Pagamentoto:", "DATA", 30), par2("Tipo:", "TIPO", 40, true),
                 par2("Valor:", "VALOR", 0, true), par2("Espécie Título:", "ESPECIE"),
                 par2("Conta Contábil:", "CONTA_CONTABIL"), par2("Local:", "LOCAL")},
                linhas);
    rpt::BandRow favorecido {.caption = "Favorecido", .ruleBelow = true, .captionName = "ppLabelFavorecido"};
    rpt::RowStyle bloco = linhas;
    bloco.top = 4;
    det.addRows({favorecido, par2("Nome:", "NOME"), par2("Banco:", "BANCO"), par2("Agência:", "AGENCIA", 30),
                 rpt::BandRow {.caption = "Dígito:",
                               .field = "DIGITO_AGENCIA",
                               .width = 10,
                               .sameLine = true,
                               .captionName = "ppLabelDigitoAgencia",
                               .fieldName = "ppDBDIGITO_AGENCIA"},
                 par2("Conta:", "CONTA", 30),
                 rpt::BandRow {.caption = "Dígito:",
                               .field = "DIGITO_CONTA",
                               .width = 10,
                               .sameLine = true,
                               .captionName = "ppLabelDigitoConta",
                               .fieldName = "ppDBDIGITO_CONTA"},
                 par2("Tipo:", "TIPO_CONTA"), par2("CNPJ/CPF:", "DOCUMENTO")},
                bloco);

    rpt::Band& rod = r.pageFooter();
    rod.name = "ppFooterBand1";
    rod.height = 8;
    const auto sistema = zepta::forms::LinhaSistema;
    rpt::BandRow produto {.caption = " Zepta - Compra de Gado", .captionName = "ppLabelProduto"};
    rpt::BandRow usuario {.field = "USUARIO", .width = 36, .sameLine = true, .column = 60, .fieldName = "ppDBUsuario"};
    rpt::BandRow pagina =
        sistema("Página:", "ppLabelPagina", rpt::SystemVariable::PageNumber, "ppSystemVariablePagina", 160, 0);
    pagina.alignment = rpt::Alignment::Right;
    rpt::RowStyle rodape = linhas;
    rodape.top = 2;
    rod.addRows({produto, usuario,
                 sistema("Emissão", "ppLabelEmissao", rpt::SystemVariable::PrintDate, "ppSystemVariableData", 98, 18),
                 sistema("", "", rpt::SystemVariable::PrintTime, "ppSystemVariableHora", 131, 12), pagina},
                rodape);
    return folha;
}

void TF_OrdemCompraAdiantamento::B_ImprimirClick(ui::Component*)
{
    if (!B_Imprimir->Enabled())
        return;
    ExecutaOnExit();
    std::unique_ptr<TFolhaAdiantamento> folha = FolhaAdiantamento();
    ComDialogo(forms::F_Preview, this, [&](forms::TF_Preview& p) { p.Execute(folha->ppReport1); });
    if (!adiantamento().InEditMode())
        adiantamento().Edit();
}

} // namespace zepta::purchase_orders
