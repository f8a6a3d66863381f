#include "module/payables/titles/U_GerarParcelasContasPagar.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_Recusa.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/payables/titles/TituloPagarSql.h"

#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/db/dataset/Field.h"
#include "platform/sys/Errors.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Rounding.h"
#include "platform/sys/Text.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

TF_GerarParcelasContasPagar* F_GerarParcelasContasPagar = nullptr;

namespace {

// The columns an installment copies from its source title unchanged.
const char* const kCopiadas =
    "CODIGO_EMPENHO, CODIGO_FORNECEDOR, MULTA, MORA_DIARIA, DESCONTO, TIPO_DESCONTO, DATA_DESCONTO,\n"
    "  SEQUENCIAL_ESPECIE_TITULO, ABATIMENTO, DESPESAS, CODIGO_EMPRESA, CODIGO_INDICE, NUMERO_TITULO_BANCO,\n"
    "  CODIGO_OBJETO_CUSTO, CODIGO_BANCO, DESCONTO_DIARIO, SEQUENCIAL_NOTA_ENTRADA, JUROS_MULTA, JUROS_MORA,\n"
    "  ID_CONTRATO, VALOR_JUROS, OBSERVACAO, MODALIDADE_PAGAMENTO, CAMPO_LIVRE, CODIGO_AGENCIA_FORNECEDOR,\n"
    "  DIGITO_AGENCIA_FORNECEDOR, CODIGO_BANCO_FORNECEDOR, CONTA_CORRENTE_FORNECEDOR, DIGITO_CONTA_FORNECEDOR,\n"
    "  TIPO_DOCUMENTO, FINALIDADE_DOC, TIPO_CONTA, INSTRUCAO, CARTEIRA, FATOR_VENCIMENTO, DIGITO_CODIGO_BARRA,\n"
    "  NOSSO_NUMERO";

std::string InsereParcela()
{
    return std::string("INSERT INTO /*PRG#6123*/ ZEPTA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, DATA_EMISSAO,\n"
                       "  DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, NUMERO_TITULO, ORIGEM, CODIGO_USUARIO,\n"
                       "  USUARIO_CRIACAO, CODIGO_EMPRESA_LOCAL, ") +
        kCopiadas +
        ")\n"
        "SELECT :CHAVE, TRUNC(:EMISSAO), TRUNC(:VENCIMENTO), TRUNC(:VENCIMENTO), :VALOR, :NUMERO, :ORIGEM,\n"
        "  :CODIGO_USUARIO, :USUARIO, :LOCAL, " +
        kCopiadas + "\n  FROM ZEPTA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :FONTE";
}

const char* const kDuplicado =
    "SELECT /*PRG#6123*/ COUNT(1) FROM ZEPTA_FIN.TITULO_PAGAR\n"
    " WHERE NUMERO_TITULO = :NUMERO AND CODIGO_EMPRESA = :EMPRESA AND SEQUENCIAL_ESPECIE_TITULO = :ESPECIE\n"
    "   AND CODIGO_FORNECEDOR = :FORNECEDOR";

const char* const kRestoNota =
    "SELECT /*PRG#6123*/ N.VALOR_TOTAL - NVL((SELECT SUM(T.VALOR) FROM ZEPTA_FIN.TITULO_PAGAR T\n"
    "                                          WHERE T.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA), 0)\n"
    "  FROM ZEPTA_MAT.NOTA_ENTRADA N WHERE N.SEQUENCIAL_NOTA_ENTRADA = :NOTA";

const char* const kEmpresasPermitidas =
    "SELECT /*PRG#6123*/ codigo_empresa \"Código Empresa\", razao_social \"Razão Social\" FROM zepta_fis.empresa "
    "WHERE codigo_empresa IN (SELECT * FROM zepta.empresas_permitidas)";

// The cost rows of the source copied for the new title, adjusted to add up to its value.
void CopiaCustoTitulo(const Variant& fonte, double novo, double valor)
{
    db::Query q;
    PreparaConsulta(q,
                    "SELECT /*PRG#6123*/ CODIGO_OBJETO_CUSTO, VALOR, CODIGO_EMPENHO, ORIGEM, ID_HISTORICO"
                    "  FROM ZEPTA_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :FONTE"
                    " ORDER BY ID_CUSTO_TITULO_PAGAR");
    q.ParamByName("FONTE").SetValue(fonte);
    q.Open();
    struct Linha {
        Variant objeto, empenho, origem, historico;
        double valor;
    };
    std::vector<Linha> linhas;
    std::vector<double> valores;
    for (; !q.Eof(); q.Next()) {
        linhas.push_back({q.Fields(0).AsVariant(), q.Fields(2).AsVariant(), q.Fields(3).AsVariant(),
                          q.Fields(4).AsVariant(), q.Fields(1).AsFloat()});
        valores.push_back(q.Fields(1).AsFloat());
    }
    valores = CustosDaParcela(valores, valor);
    for (std::size_t i = 0; i < linhas.size(); ++i)
        ExecutaSQL("INSERT INTO /*PRG#6123*/ ZEPTA_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR,"
                   " SEQUENCIAL_TITULO_PAGAR, CODIGO_OBJETO_CUSTO, VALOR, CODIGO_EMPENHO, ORIGEM, ID_HISTORICO)"
                   " VALUES (ZEPTA_FIN.SQ_CUSTO_TITULO_PAGAR.NEXTVAL, :TITULO, :OBJETO, :VALOR, :EMPENHO, :ORIGEM,"
                   " :HISTORICO)",
                   {{"TITULO", Variant(novo)},
                    {"OBJETO", linhas[i].objeto},
                    {"VALOR", Variant(valores[i])},
                    {"EMPENHO", linhas[i].empenho},
                    {"ORIGEM", linhas[i].origem},
                    {"HISTORICO", linhas[i].historico}});
}

} // namespace

TF_GerarParcelasContasPagar::TF_GerarParcelasContasPagar(ui::Component* owner, const ContextoParcelas& detalhe)
    : TF_Single_Form(owner)
    , detalhe_(detalhe)
{
    SetName("F_GerarParcelasContasPagar");
    SetCaption("Gerar Parcelas Contas Pagar");
    SetClientWidth(520);
    SetClientHeight(380);
    F_GerarParcelasContasPagar = this;
    using namespace ui::table;
    using F = TF_GerarParcelasContasPagar;
    Build(
        *this,
        {
            {New(B_OK, forms::BotaoDeBarra), "B_OK", "ToolBar1", "&OK", "Grava e fecha a tela", {}, On(&F::B_OKClick)},
            {Existing(), "Panel_ToolBar", "", "", "", Line()},
            {New(Panel1, forms::PainelSemBorda), "Panel1", "", "", "", Fill()},
            {New(Label1), "Label1", "Panel1", "Parcelas", "", ui::table::Caption()},
            {New(Edit1), "Edit1", "Panel1", "", "", Editor(6), Exit(&F::Edit1Exit)},
            {New(WimbelRadioGroup1,
                 [](ui::TRadioGroup& g) {
                     g.SetItems({"Data Fixa", "Dia Fixo", "Projeção Dias"});
                     g.SetColumns(3);
                 }),
             "WimbelRadioGroup1", "Panel1", "Vencimento", "", Line(56), On(&F::WimbelRadioGroup1Click)},
            {New(Label2), "Label2", "Panel1", "Data Base", "", ui::table::Caption()},
            {New(cxDateEdit1), "cxDateEdit1", "Panel1", "", "", Editor(12)},
            {New(Label3), "Label3", "Panel1", "Prazo", "", ui::table::Caption()},
            {New(Edit2, [](ui::TEdit& e) { e.SetText("30"); }), "Edit2", "Panel1", "", "", Editor(6)},
            {New(Label9), "Label9", "Panel1", "Dia", "", ui::table::Caption()},
            {New(edtDiaFixo, [](TNumEdit& n) { n.SetDecimals(0); }), "edtDiaFixo", "Panel1", "", "", Editor(4)},
            {New(Label4), "Label4", "Panel1", "Valor Parcela", "", ui::table::Caption()},
            {New(Label7), "Label7", "Panel1", "0,00", "", Editor(16)},
            {New(Label5), "Label5", "Panel1", "Valor Total Parcela", "", ui::table::Caption()},
            {New(Label8), "Label8", "Panel1", "0,00", "", Editor(16)},
            {New(Label6), "Label6", "Panel1", "Valor Contrato", "", ui::table::Caption()},
            {New(DBText1, forms::TextoDe("VALOR")), "DBText1", "Panel1", "", "", Editor(16)},
            {New(cxRadioGroup1,
                 [](ui::TRadioGroup& g) {
                     g.SetItems({"Manter  Origem", "Previsão"});
                     g.SetColumns(2);
                 }),
             "cxRadioGroup1", "Panel1", "Origem", "", Line(44), On(&F::cxRadioGroup1Click)},
            {New(Panel2, forms::PainelSemBorda), "Panel2", "", "", "", Line()},
            {New(Label_Local), "Label_Local", "Panel2", "Local", "", ui::table::Caption()},
            {Group(), "grpLocal", "Panel2", "", "", Editor()},
            {New(EditEmpresaLocal), "EditEmpresaLocal", "grpLocal", "", "", Beside(6), Exit(&F::EditEmpresaLocalExit)},
            {New(B_Local, forms::BotaoLupa), "B_Local", "grpLocal", "", "Pesquisa Empresas", Beside(),
             On(&F::B_LocalClick)},
            Bind("EditEmpresaLocal", KeyClicks(ui::VK_F3, "B_Local")),
            {New(Label10), "Label10", "grpLocal", "", "", Beside(30)},
            {Spring(), "", "grpLocal", "", "", Beside()},
            {New(Label_Emissao), "Label_Emissao", "Panel2", "Emissão", "", ui::table::Caption()},
            {New(cxDateEdit2), "cxDateEdit2", "Panel2", "", "", Editor(12)},
        },
        Flush());
    B_Sair->BringToFront();
    DBText1->SetDataSource(&detalhe_.FonteTitulos);
    WimbelRadioGroup1->SetItemIndex(2);
    WimbelRadioGroup1Click(WimbelRadioGroup1);
    cxRadioGroup1->SetItemIndex(0);
    Panel2->SetVisible(false);
}

db::Query& TF_GerarParcelasContasPagar::Titulos() const { return detalhe_.Titulos; }

TF_GerarParcelasContasPagar::~TF_GerarParcelasContasPagar()
{
    if (F_GerarParcelasContasPagar == this)
        F_GerarParcelasContasPagar = nullptr;
}

void TF_GerarParcelasContasPagar::FormShow(ui::Component* Sender)
{
    TF_Single_Form::FormShow(Sender);
    if (auto n = sys::tryStrToInt(sys::trim(Edit1->Text())))
        Edit1->SetText(std::to_string(*n));
    else if (auto v = sys::tryStrToFloat(sys::trim(Edit1->Text())))
        Edit1->SetText(std::to_string(sys::roundToInteger(*v)));
    v_new_sequencial = 0;
    for (ui::TControl* c : std::initializer_list<ui::TControl*> {Label5, Label8, Label6, DBText1})
        c->SetVisible(Contrato);
    cxRadioGroup1->SetItemIndex(0);
    Panel2->SetVisible(false);
    WimbelRadioGroup1Click(WimbelRadioGroup1);
}

void TF_GerarParcelasContasPagar::WimbelRadioGroup1Click(ui::Component*)
{
    const int modo = WimbelRadioGroup1->ItemIndex();
    const bool dataFixa = modo == static_cast<int>(ModoVencimento::DataFixa);
    const bool diaFixo = modo == static_cast<int>(ModoVencimento::DiaFixo);
    Label2->SetVisible(dataFixa);
    cxDateEdit1->SetVisible(dataFixa);
    if (dataFixa && Titulos().Active() && !Titulos().FieldByName("DATA_VENCIMENTO_ORIGINAL").IsNull())
        cxDateEdit1->SetDate(Titulos().FieldByName("DATA_VENCIMENTO_ORIGINAL").AsDateTime());
    Label3->SetVisible(!dataFixa && !diaFixo);
    Edit2->SetVisible(!dataFixa && !diaFixo);
    Label9->SetVisible(diaFixo);
    edtDiaFixo->SetVisible(diaFixo);
}

void TF_GerarParcelasContasPagar::cxRadioGroup1Click(ui::Component*)
{
    const bool previsao = cxRadioGroup1->ItemIndex() == 1;
    Panel2->SetVisible(previsao);
    if (!previsao || !Titulos().Active())
        return;
    EditEmpresaLocal->SetText(Titulos().FieldByName("CODIGO_EMPRESA_LOCAL").AsString());
    Label10->SetCaption(Titulos().FieldByName("RAZAO_SOCIAL_LOCAL").AsString());
    if (!Titulos().FieldByName("DATA_EMISSAO").IsNull())
        cxDateEdit2->SetDate(sys::dateOf(Titulos().FieldByName("DATA_EMISSAO").AsDateTime()));
}

void TF_GerarParcelasContasPagar::B_LocalClick(ui::Component*)
{
    if (EditEmpresaLocal->CanFocus())
        EditEmpresaLocal->SetFocus();
    const Variant r =
        forms::PesquisaGlobal(kEmpresasPermitidas, {}, 1, 2, forms::OperadorContendo, forms::pgWordSearch);
    if (r.isNull())
        return;
    EditEmpresaLocal->SetText(r.asText());
    EditEmpresaLocalExit(B_Local);
}

void TF_GerarParcelasContasPagar::EditEmpresaLocalExit(ui::Component*)
{
    const std::string codigo = sys::trim(EditEmpresaLocal->Text());
    if (codigo.empty())
        return;
    const auto n = sys::tryStrToInt(codigo);
    Label10->SetCaption(
        n ? BuscaCampo("ZEPTA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", Variant(static_cast<double>(*n))).asText()
          : std::string());
}

void TF_GerarParcelasContasPagar::Edit1Exit(ui::Component*)
{
    if (sys::trim(Edit1->Text()).empty())
        Recusar({.Mensagem = "Digite a quantidade de parcelas !", .Tipo = ui::MsgDlgType::Error, .Foco = "Edit1"},
                this);
    Label4->SetVisible(true);
    Label7->SetVisible(true);
    if (ModoContrato())
        Label8->SetCaption(sys::formatFloat("##,###,##0.00", detalhe_.ValorContrato()));
}

void TF_GerarParcelasContasPagar::B_OKClick(ui::Component*)
{
    const bool previsao = cxRadioGroup1->ItemIndex() == 1;
    EntradaParcelas e;
    e.Quantidade = Edit1->Text();
    e.Previsao = previsao;
    e.Local = EditEmpresaLocal->Text();
    e.EmissaoVazia = cxDateEdit2->Empty();
    if (previsao) {
        const auto local = sys::tryStrToInt(sys::trim(e.Local));
        e.LocalPermitido = local &&
            !ValorSQL("SELECT CODIGO_EMPRESA FROM ZEPTA.EMPRESAS_PERMITIDAS"
                      " WHERE CODIGO_EMPRESA = :CODIGO",
                      {{"CODIGO", Variant(static_cast<double>(*local))}})
                 .isNull();
    }
    RecusaSe(RecusaParcelas(e), this);
    const int quantidade = QuantidadeParcelas(e.Quantidade);
    if (ui::MessageDlg("Confirma a criação das parcelas?", ui::MsgDlgType::Confirmation, ui::mbYesNo) != ui::mrYes) {
        if (Edit1->CanFocus())
            Edit1->SetFocus();
        return;
    }
    gera(ModoContrato() ? quantidade - 1 : quantidade);
    ui::MessageDlg("Parcelas geradas com sucesso !", ui::MsgDlgType::Information, ui::mbOK);
    if (Edit1->CanFocus())
        Edit1->SetFocus();
}

void TF_GerarParcelasContasPagar::gera(int quantidade)
{
    db::Query& q = Titulos();
    detalhe_.PreparaGeracao();

    const Variant fonte = q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant();
    const auto r = BuscaRegistro("ZEPTA_FIN.TITULO_PAGAR",
                                 "NUMERO_TITULO, VALOR, ORIGEM, CODIGO_EMPRESA, SEQUENCIAL_ESPECIE_TITULO,"
                                 " CODIGO_FORNECEDOR, SEQUENCIAL_NOTA_ENTRADA, DATA_EMISSAO, CODIGO_EMPRESA_LOCAL",
                                 "SEQUENCIAL_TITULO_PAGAR", fonte);
    if (!r)
        throw std::runtime_error("O título não está gravado.");
    auto campo = [&](const char* n) { return r->ParamByName(n).Value(); };
    const bool previsao = cxRadioGroup1->ItemIndex() == 1;
    const bool contrato = ModoContrato();
    const double valor = Numero(campo("VALOR"));
    const double resto = contrato ? detalhe_.ValorContrato() - (quantidade + 1) * valor : 0.0;
    const std::string origem = previsao ? "P" : campo("ORIGEM").asText();
    const Variant emissao = previsao ? Variant(cxDateEdit2->Date()) : campo("DATA_EMISSAO");
    const Variant local = previsao ? Variant(static_cast<double>(sys::strToInt(sys::trim(EditEmpresaLocal->Text()))))
                                   : campo("CODIGO_EMPRESA_LOCAL");
    const ModoVencimento modo = static_cast<ModoVencimento>(WimbelRadioGroup1->ItemIndex());
    const double base = modo == ModoVencimento::DataFixa
        ? cxDateEdit1->Date()
        : sys::dateOf(q.FieldByName("DATA_VENCIMENTO_ORIGINAL").AsDateTime());
    const int prazo =
        modo == ModoVencimento::ProjecaoDias ? static_cast<int>(sys::strToInt(sys::trim(Edit2->Text()))) : 0;
    const std::vector<std::string> numeros = NumerosDasParcelas(campo("NUMERO_TITULO").asText(), quantidade, contrato);

    // Every number is checked before anything is written: a duplicate stops the whole series.
    for (const std::string& n : numeros)
        if (Numero(ValorSQL(kDuplicado,
                            {{"NUMERO", Variant(n)},
                             {"EMPRESA", campo("CODIGO_EMPRESA")},
                             {"ESPECIE", campo("SEQUENCIAL_ESPECIE_TITULO")},
                             {"FORNECEDOR", campo("CODIGO_FORNECEDOR")}})) > 0)
            Recusar({"Operação não permitida! Já existe um título a pagar com este mesmo número, fornecedor, "
                     "espécie e empresa!",
                     ui::MsgDlgType::Warning});

    // The series is stored whole or not at all.
    db::OwnTransaction transacao(BaseDados());
    try {
        for (int i = 1; i <= quantidade; ++i) {
            v_numero_titulo = numeros[static_cast<std::size_t>(i - 1)];
            const double chave = ProximoSequencial("ZEPTA_FIN.SQ_TITULO_PAGAR");
            v_new_sequencial = chave;
            double valorParcela = valor;
            if (origem != "P" && i == quantidade) {
                if (contrato) {
                    valorParcela = valor + resto;
                } else if (!campo("SEQUENCIAL_NOTA_ENTRADA").isNull()) {
                    const double r = Numero(ValorSQL(kRestoNota, {{"NOTA", campo("SEQUENCIAL_NOTA_ENTRADA")}}));
                    if (r > 0) {
                        valorParcela = r;
                        Label7->SetCaption(sys::formatFloat("##,###,##0.00", r));
                    }
                }
            }
            ExecutaSQL(InsereParcela(),
                       {{"CHAVE", Variant(chave)},
                        {"EMISSAO", emissao},
                        {"VENCIMENTO", Variant(VencimentoDaParcela(modo, base, prazo, i))},
                        {"VALOR", Variant(valorParcela)},
                        {"NUMERO", Variant(v_numero_titulo)},
                        {"ORIGEM", Variant(origem)},
                        {"CODIGO_USUARIO", Variant(static_cast<double>(CodigoUsuarioBanco()))},
                        {"USUARIO", Variant(UsuarioBanco())},
                        {"LOCAL", local},
                        {"FONTE", fonte}});
            CopiaCustoTitulo(fonte, chave, valorParcela);
        }
        transacao.commit();
    } catch (...) {
        v_new_sequencial = 0;
        throw;
    }
}

} // namespace zepta::payables
