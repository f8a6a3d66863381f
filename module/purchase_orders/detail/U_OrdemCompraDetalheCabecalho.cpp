// The header fields of the order detail: the search buttons (and F3 in their fields) that fill
// the assessor, seller, property, responsible for slaughter, buyer, currency, destination and
// carrier, the checks run when the user leaves each field, and the clicks of the slaughter
// type, negotiation kind and freight payer.
#include "module/common/U_FuncoesBanco.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/forms/U_PesquisaGlobal.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheCabecalho.h"
#include "module/purchase_orders/U_OrdemCompraServico.h"
#include "module/purchase_orders/U_TipoComissaoAssessor.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/U_OrdemCompraRegras.h"
#include "module/common/U_Consulta.h"
#include "module/common/U_Recusa.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Text.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

#include <cstdint>
#include <string>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;
namespace sys = platform::sys;

namespace {

bool vazioOuZero(const db::Field& f) { return f.IsNull() || f.AsFloat() == 0; }

void focaSePuder(ui::TWinControl* c)
{
    if (c->CanFocus())
        c->SetFocus();
}

const char* const kEntidade =
    "SELECT ID_ENTIDADE, CODIGO_ENTIDADE, NOME FROM ZEPTA_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = :CODIGO_ENTIDADE";

// The search statements; the ids they compare are bound by name before the dialog opens.
const char* const kPesquisaAssessor = "SELECT DISTINCT E.CODIGO_ENTIDADE \"Entidade\", E.NOME \"Nome\", E.CPF_CNPJ\n"
                                      "  FROM ZEPTA_VEN.V_ENTIDADE E, ZEPTA_VEN.RELACIONAMENTO_ENTIDADE R\n"
                                      " WHERE R.ID_ENTIDADE = E.ID_ENTIDADE\n"
                                      "   AND R.ID_TIPO_ENTIDADE = :ID_TIPO_ENTIDADE";
const char* const kPesquisaPecuarista =
    "SELECT DISTINCT E.CODIGO_ENTIDADE \"Entidade\", E.NOME \"Nome\", E.CPF_CNPJ\n"
    "  FROM ZEPTA_VEN.V_ENTIDADE E, ZEPTA_VEN.RELACIONAMENTO_ENTIDADE R, ZEPTA_PEC.PECUARISTA P\n"
    " WHERE R.ID_ENTIDADE = E.ID_ENTIDADE\n"
    "   AND P.ID_ENTIDADE = E.ID_ENTIDADE\n"
    "   AND R.ID_TIPO_ENTIDADE = :ID_TIPO_ENTIDADE";
const char* const kPesquisaPropriedade =
    "SELECT P.ID_PROPRIEDADE_RURAL \"Propriedade Rural\", P.DESCRICAO \"Descrição\", P.CEP \"Cep\",\n"
    "       P.ENDERECO || ' ' || P.NUMERO \"Endereço\", P.TELEFONE \"Telefone\"\n"
    "  FROM ZEPTA_PEC.PROPRIEDADE_RURAL P\n"
    " WHERE P.ID_ENTIDADE = :ID_ENTIDADE\n"
    "   AND NOT EXISTS (SELECT 1 FROM ZEPTA_PEC.HISTORICO_BLOQUEIO_PROPRIEDADE H\n"
    "                    WHERE H.ID_PROPRIEDADE_RURAL = P.ID_PROPRIEDADE_RURAL\n"
    "                      AND H.TIPO = 'B'\n"
    "                      AND H.DATA = (SELECT MAX(U.DATA) FROM ZEPTA_PEC.HISTORICO_BLOQUEIO_PROPRIEDADE U\n"
    "                                     WHERE U.ID_PROPRIEDADE_RURAL = P.ID_PROPRIEDADE_RURAL))";
const char* const kPesquisaResponsavel = "SELECT DISTINCT E.CODIGO_ENTIDADE \"Entidade\", E.NOME \"Nome\", E.CPF_CNPJ\n"
                                         "  FROM ZEPTA_VEN.ENTIDADE E\n"
                                         " WHERE E.ATIVA = 1";
const char* const kMoedas = "SELECT I.CODIGO_INDICE \"Código\", I.DESCRICAO \"Descrição\"\n"
                            "  FROM ZEPTA_FIN.INDICE I, ZEPTA.CONFIG_ZEPTA C\n"
                            " WHERE I.CODIGO_INDICE IN (C.MOEDA_NACIONAL, C.MOEDA_ESTRANGEIRA1, C.MOEDA_ESTRANGEIRA2)";
const char* const kPesquisaDestino = "SELECT D.SIGLA \"Sigla\", D.DESCRICAO \"Descrição\"\n"
                                     "  FROM ZEPTA_PEC.DESTINO_ABATE D\n"
                                     " WHERE D.TIPO_DESTINO = 'P'\n"
                                     "   AND NVL(D.ATIVO, 1) = 1";
const char* const kPesquisaTransportadora =
    "SELECT T.SEQUENCIAL_TRANSPORTADORA \"Código\", T.RAZAO_SOCIAL \"Razão Social\"\n"
    "  FROM ZEPTA_VEN.TRANSPORTADORA T";
const char* const kPesquisaComprador = "SELECT /*PRG #1754*/ F.NOME \"Nome\", F.CODIGO_FUNCIONARIO \"Código\"\n"
                                       "  FROM ZEPTA_RH.FUNCIONARIO F, ZEPTA_VEN.V_ENTIDADE E\n"
                                       " WHERE E.ID_ENTIDADE = F.ID_ENTIDADE\n"
                                       "   AND F.DATA_DEMISSAO IS NULL\n"
                                       "   AND F.NOME LIKE :WORDSEARCH\n"
                                       " ORDER BY F.NOME";

} // namespace

using Cabecalho = OrdemCompraDetalheCabecalho;

Cabecalho::OrdemCompraDetalheCabecalho(const ContextoAba& contexto)
    : tela(contexto.Detalhe)
{
}

db::Field& Cabecalho::campoCabecalho(const char* nome) { return tela.MainTable->FieldByName(nome); }

void Cabecalho::editaCabecalho()
{
    if (!tela.MainTable->InEditMode())
        tela.MainTable->Edit();
}

bool Cabecalho::temRelacionamento(double idEntidade, const char* tipo)
{
    if (!tela.Q_Tipo_Entidade.Active())
        tela.Q_Tipo_Entidade.Open();
    Consulta c("SELECT 1 FROM ZEPTA_VEN.RELACIONAMENTO_ENTIDADE WHERE ID_ENTIDADE = :ID_ENTIDADE"
               " AND ID_TIPO_ENTIDADE = :ID_TIPO_ENTIDADE");
    return !c.valor("ID_ENTIDADE", db::Variant(idEntidade))
                .valor("ID_TIPO_ENTIDADE", tela.Q_Tipo_Entidade.FieldByName(tipo).Value())
                .abre()
                .IsEmpty();
}

void Cabecalho::AtivaEntidade(const db::Variant& codigo)
{
    Q_Entidade.Close();
    if (Q_Entidade.SQL().Count() == 0) {
        PreparaConsulta(Q_Entidade, "Q_Entidade", kEntidade);
    }
    Q_Entidade.ParamByName("CODIGO_ENTIDADE").SetValue(codigo);
    Q_Entidade.Open();
}

double Cabecalho::idEntidadeAtiva()
{
    return Q_Entidade.Active() && !Q_Entidade.IsEmpty() ? Q_Entidade.FieldByName("ID_ENTIDADE").AsFloat() : 0;
}

// Opens the global search over `sql` (its named values bound first) and, on a confirmed row,
// writes the result into the field and runs the field's exit step with the button as sender.
void Cabecalho::pesquisaCabecalho(ui::TSpeedButton* botao, ui::TDBEdit* edit, const char* campo, const std::string& sql,
                                  const ParametrosSQL& valores)
{
    focaSePuder(edit);
    const db::Variant r = forms::PesquisaGlobal(sql, valores, 1, 2, 3, forms::pgWordSearch);
    if (r.isNull())
        return;
    editaCabecalho();
    campoCabecalho(campo).SetValue(r);
    if (edit->OnExit)
        edit->OnExit(botao);
}

// ---- assessor ----

void Cabecalho::DBEdit1Exit(ui::Component*)
{
    editaCabecalho();
    tela.digita_comissao = false;
    db::Field& codigo = campoCabecalho("Código Assessor");
    if (codigo.IsNull()) {
        campoCabecalho("ID_ENTIDADE_ACESSOR").Clear();
    } else {
        AtivaEntidade(codigo.Value());
        campoCabecalho("ID_ENTIDADE_ACESSOR").SetAsFloat(idEntidadeAtiva());
    }
    if (vazioOuZero(codigo)) {
        campoCabecalho("Assessor Pecuário").SetAsString("");
        return;
    }
    const double id = campoCabecalho("ID_ENTIDADE_ACESSOR").AsFloat();
    if (EntidadeInativa(id))
        Recusar(kRecusaAssessorInativo);
    if (temRelacionamento(id, "Assessor")) {
        campoCabecalho("Assessor Pecuário")
            .SetValue(BuscaCampo("ZEPTA_VEN.ENTIDADE", "NOME", "CODIGO_ENTIDADE", codigo.Value()));
    } else {
        ui::MessageDlg("O Código selecionado não é um assessor valido! ", ui::MsgDlgType::Information, ui::mbOK);
        codigo.Clear();
        focaSePuder(tela.DBEdit1);
        campoCabecalho("Assessor Pecuário").Clear();
    }
    tela.digita_comissao = AssessorDigitaComissao(db::Variant(id));
    tela.Itens.AtualizaComissaoItens();
}

// ---- seller ----

// The seller's Funrural check box by its DESTACA_FUNRURAL; with `padrao`, the order's flag
// follows the seller too ("1" for a company, "0" for a natural person, "0" when not withheld).
void Cabecalho::funruralDoPecuarista(bool padrao)
{
    Consulta c("SELECT DESTACA_FUNRURAL, TIPO_PESSOA FROM ZEPTA_PEC.PECUARISTA WHERE ID_ENTIDADE = :ID_ENTIDADE");
    db::Query& p = c.valor("ID_ENTIDADE", campoCabecalho("ID_ENTIDADE_PROPRIETARIO").Value()).abre();
    if (p.IsEmpty())
        return;
    const bool destaca = p.FieldByName("DESTACA_FUNRURAL").AsFloat() == 1;
    tela.DBCheckBox4->SetVisible(destaca);
    if (!padrao)
        return;
    if (!destaca)
        campoCabecalho("Funrural").SetAsFloat(0);
    else if (tela.MainTable->State() == db::DataSetState::Insert ||
             campoCabecalho("Código Pecuarista").Value() != campoCabecalho("Código Pecuarista").OldValue())
        campoCabecalho("Funrural").SetAsFloat(p.FieldByName("TIPO_PESSOA").AsString() != "F" ? 1 : 0);
}

// The seller's relationship: the name written, or the message and the name cleared. The row
// is written only while it is edited (a detail opened to delete shows the stored row).
bool Cabecalho::pecuaristaValido()
{
    const bool escreve = tela.MainTable->InEditMode();
    if (temRelacionamento(campoCabecalho("ID_ENTIDADE_PROPRIETARIO").AsFloat(), "Proprietario")) {
        if (escreve)
            campoCabecalho("Pecuarista")
                .SetValue(BuscaCampo("ZEPTA_VEN.ENTIDADE", "NOME", "CODIGO_ENTIDADE",
                                     campoCabecalho("Código Pecuarista").Value()));
        return true;
    }
    ui::MessageDlg("O Código selecionado não é um pecuarista válido! ", ui::MsgDlgType::Information, ui::mbOK);
    focaSePuder(tela.DBEdit2);
    if (escreve)
        campoCabecalho("Pecuarista").Clear();
    return false;
}

void Cabecalho::DBEdit2Exit(ui::Component*)
{
    editaCabecalho();
    db::Field& codigo = campoCabecalho("Código Pecuarista");
    if (!codigo.IsNull()) {
        AtivaEntidade(codigo.Value());
        campoCabecalho("ID_ENTIDADE_PROPRIETARIO").SetAsFloat(idEntidadeAtiva());
        campoCabecalho("ID_PECUARISTA").SetAsFloat(idEntidadeAtiva());
        tela.ExibeCartaoAssinatura();
    }
    if (vazioOuZero(codigo)) {
        campoCabecalho("Pecuarista").SetAsString("");
    } else {
        if (EntidadeInativa(campoCabecalho("ID_ENTIDADE_PROPRIETARIO").AsFloat()))
            Recusar(kRecusaPecuaristaInativo);
        pecuaristaValido();
        Consulta c("SELECT PREVIDENCIA_CONTRIBUICAO FROM ZEPTA_PEC.PECUARISTA WHERE ID_ENTIDADE = :ID_ENTIDADE");
        db::Query& p = c.valor("ID_ENTIDADE", campoCabecalho("ID_ENTIDADE_PROPRIETARIO").Value()).abre();
        if (!p.IsEmpty()) {
            const std::string tipo = p.FieldByName("PREVIDENCIA_CONTRIBUICAO").AsString();
            campoCabecalho("PREVIDENCIA")
                .SetAsString(tipo == "I"       ? "Contribuinte Individual"
                                 : tipo == "S" ? "Segurado Especial"
                                               : "Não Informado");
        }
        funruralDoPecuarista(true);
        if (!tela.Contexto().Servico.validarOCTerceiro()) {
            ui::MessageDlg("É Necessário Cadastrar um Almoxarifado do tipo \"Estoque de Terceiro\" para o Pecuarista " +
                               codigo.AsString() + " - " + campoCabecalho("Pecuarista").AsString(),
                           ui::MsgDlgType::Warning, ui::mbOK);
            focaSePuder(tela.DBEdit2);
            sys::Abort();
        }
    }
    HabilitaResponsavelAbate(campoCabecalho("TIPO_ABATE").AsString());
}

void Cabecalho::VerificaPecuaristaAoMostrar()
{
    pecuaristaValido();
    funruralDoPecuarista(false);
}

// ---- property ----

void Cabecalho::DBEdit3Enter(ui::Component*) { GuardaEntradaUF = tela.DBEdit3->Text(); }

void Cabecalho::DBEdit3Exit(ui::Component*)
{
    editaCabecalho();
    db::Field& propriedade = campoCabecalho("ID_PROPRIEDADE_RURAL");
    if (vazioOuZero(propriedade)) {
        for (const char* c : {"Propriedade Rural", "Cidade", "UF"})
            campoCabecalho(c).SetAsString("");
        for (const char* c : {"Distância Asfalto", "Distância Terra", "Distância Total"})
            campoCabecalho(c).Clear();
    } else {
        if (const auto r = tela.Contexto().Servico.RecusaPropriedade(
                propriedade.AsFloat(), campoCabecalho("ID_ENTIDADE_PROPRIETARIO").AsFloat())) {
            MostraRecusa(*r);
            focaSePuder(tela.DBEdit3);
            return;
        }
        if (const auto r = RecusaBloqueio(tela.Contexto().Servico.UltimoBloqueio(propriedade.Value()))) {
            MostraRecusa(*r);
            focaSePuder(tela.DBEdit3);
            return;
        }
        campoCabecalho("Propriedade Rural")
            .SetValue(
                BuscaCampo("ZEPTA_PEC.PROPRIEDADE_RURAL", "DESCRICAO", "ID_PROPRIEDADE_RURAL", propriedade.Value()));
        GuardaSaidaUF = tela.DBEdit3->Text();
        Consulta c("SELECT CI.DESCRICAO, R.NUMERO_CAR, R.DISTANCIA_ASFALTO, R.DISTANCIA_TERRA, CI.UF, R.LATITUDE,"
                   " R.LONGITUDE FROM ZEPTA_PEC.PROPRIEDADE_RURAL R, ZEPTA_FIN.CIDADE CI"
                   " WHERE CI.ID_CIDADE = R.ID_CIDADE AND R.ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL");
        db::Query& p = c.valor("ID_PROPRIEDADE_RURAL", propriedade.Value()).abre();
        if (!p.IsEmpty()) {
            campoCabecalho("Cidade").SetValue(p.FieldByName("DESCRICAO").Value());
            campoCabecalho("NUMERO_CAR").SetValue(p.FieldByName("NUMERO_CAR").Value());
            campoCabecalho("Distância Asfalto").SetValue(p.FieldByName("DISTANCIA_ASFALTO").Value());
            campoCabecalho("Distância Terra").SetValue(p.FieldByName("DISTANCIA_TERRA").Value());
            campoCabecalho("UF").SetValue(p.FieldByName("UF").Value());
            campoCabecalho("Distância Total")
                .SetAsFloat(p.FieldByName("DISTANCIA_ASFALTO").AsFloat() + p.FieldByName("DISTANCIA_TERRA").AsFloat());
            campoCabecalho("LATITUDE").SetValue(p.FieldByName("LATITUDE").Value());
            campoCabecalho("LONGITUDE").SetValue(p.FieldByName("LONGITUDE").Value());
            reabre(tela.Q_PropriedadeRural, "ID_PROPRIEDADE_RURAL", propriedade.Value());
        }
    }

    // A new property: the items' reference values follow its state, stored at once.
    if (GuardaEntradaUF != GuardaSaidaUF && tela.Itens.Q_Item_Ordem_Compra_Gado.Active() &&
        !tela.Itens.Q_Item_Ordem_Compra_Gado.IsEmpty()) {
        const db::Variant ordem = tela.Contexto().Ordem.FieldByName("Número Ordem Compra").Value();
        Consulta pauta("UPDATE ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO I SET I.VALOR_PAUTA = NVL((SELECT MAX(P.VALOR)"
                       " FROM ZEPTA_PEC.PAUTA_COMPRA_GADO P, ZEPTA_MAT.ESTADO E WHERE E.UF = P.UF AND P.UF = :UF"
                       " AND P.ID_ESPECIE_GADO = I.ID_ESPECIE_GADO), 0)"
                       " WHERE I.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO");
        pauta.valor("UF", campoCabecalho("UF").Value()).valor("ID_ORDEM_COMPRA_GADO", ordem).q.ExecSQL();
        reabre(tela.Itens.Q_Item_Ordem_Compra_Gado, "ID_ORDEM_COMPRA_GADO", ordem);
    }

    if (tela.MainTable->InEditMode()) {
        double asfalto = 0, terra = 0;
        if (!vazioOuZero(propriedade)) {
            Consulta d("SELECT ZEPTA_PEC.PKG_PROPRIEDADE_RURAL_DISTANC.DISTANCIA_PROPRIEDADE_RURAL(:P, :E, 'A') A,"
                       " ZEPTA_PEC.PKG_PROPRIEDADE_RURAL_DISTANC.DISTANCIA_PROPRIEDADE_RURAL(:P, :E, 'T') T FROM DUAL");
            db::Query& k = d.valor("P", propriedade.Value())
                               .valor("E", db::Variant(tela.Contexto().Servico.EmpresaSelecionada()))
                               .abre();
            asfalto = k.FieldByName("A").AsFloat();
            terra = k.FieldByName("T").AsFloat();
        }
        campoCabecalho("Distância Asfalto").SetAsFloat(asfalto);
        campoCabecalho("Distância Terra").SetAsFloat(terra);
        campoCabecalho("Distância Total").SetAsFloat(asfalto + terra);
    }
}

// ---- responsible for slaughter ----

void Cabecalho::HabilitaResponsavelAbate(const std::string& tipoAbate)
{
    if (tipoAbate != "T") {
        tela.PNL_ResponsavelAbate->SetVisible(false);
        for (const char* c : {"ID_ENTIDADE_RESPONSAVEL_ABATE", "CODIGO_RESPONSAVEL_ABATE", "RESPONSAVEL_ABATE"})
            if (!campoCabecalho(c).IsNull())
                campoCabecalho(c).Clear();
        return;
    }
    tela.PNL_ResponsavelAbate->SetVisible(true);
    if (tela.DBEDT_ResponsavelAbate->Enabled() && campoCabecalho("CODIGO_RESPONSAVEL_ABATE").IsNull() &&
        !campoCabecalho("Código Pecuarista").IsNull()) {
        campoCabecalho("ID_ENTIDADE_RESPONSAVEL_ABATE").SetValue(campoCabecalho("ID_PECUARISTA").Value());
        campoCabecalho("CODIGO_RESPONSAVEL_ABATE").SetValue(campoCabecalho("Código Pecuarista").Value());
        campoCabecalho("RESPONSAVEL_ABATE").SetValue(campoCabecalho("Pecuarista").Value());
    }
}

void Cabecalho::DBEDT_ResponsavelAbateExit(ui::Component*)
{
    editaCabecalho();
    if (sys::trim(tela.DBEDT_ResponsavelAbate->Text()).empty()) {
        campoCabecalho("ID_ENTIDADE_RESPONSAVEL_ABATE").Clear();
        campoCabecalho("RESPONSAVEL_ABATE").Clear();
        return;
    }
    if (!campoCabecalho("CODIGO_RESPONSAVEL_ABATE").IsNull()) {
        AtivaEntidade(campoCabecalho("CODIGO_RESPONSAVEL_ABATE").Value());
        campoCabecalho("ID_ENTIDADE_RESPONSAVEL_ABATE").SetAsFloat(idEntidadeAtiva());
    }
    const double id = campoCabecalho("ID_ENTIDADE_RESPONSAVEL_ABATE").AsFloat();
    if (id == 0) {
        campoCabecalho("RESPONSAVEL_ABATE").Clear();
        campoCabecalho("CODIGO_RESPONSAVEL_ABATE").Clear();
        ui::MessageDlg("Responsável não encontrado, ou não cadastrado", ui::MsgDlgType::Warning, ui::mbOK);
        focaSePuder(tela.DBEDT_ResponsavelAbate);
        sys::Abort();
    }
    // The responsible entity's own active flag decides.
    if (EntidadeInativa(id))
        Recusar(kRecusaPecuaristaInativo);
    campoCabecalho("RESPONSAVEL_ABATE").SetValue(Q_Entidade.FieldByName("NOME").Value());
}

// ---- slaughter type, negotiation kind, freight ----

void Cabecalho::cxDBRadioGroup1Click(ui::Component*)
{
    if (!tela.MainTable->InEditMode())
        return;
    const std::string tipo = tela.cxDBRadioGroup1->ItemIndex() == 1 ? "T" : "P";
    if (campoCabecalho("TIPO_ABATE").AsString() != tipo)
        campoCabecalho("TIPO_ABATE").SetAsString(tipo);
    if (tela.MainTable->State() == db::DataSetState::Insert)
        HabilitaResponsavelAbate(tipo);
    tela.PNL_ResponsavelAbate->SetVisible(tipo == "T");
    if (!tela.Contexto().Servico.validarOCTerceiro()) {
        ui::MessageDlg("É Necessário Cadastrar um Almoxarifado do Tipo \"Estoque de Terceiro\" para o Pecuarista " +
                           campoCabecalho("Código Pecuarista").AsString() + " - " +
                           campoCabecalho("Pecuarista").AsString(),
                       ui::MsgDlgType::Warning, ui::mbOK);
        sys::Abort();
    }
}

void Cabecalho::cxDBRadioGroupNegociacaoClick(ui::Component*)
{
    tela.Lotes.TabSheetPesoVivo->SetTabVisible(tela.cxDBRadioGroupNegociacao->ItemIndex() == 1);
}

void Cabecalho::WimbelDBRadioGroup1Click(ui::Component*)
{
    const bool comprador = tela.WimbelDBRadioGroup1->ItemIndex() == 0;
    tela.DBEdit6->SetReadOnly(!comprador);
    tela.DBEdit6->SetColor(comprador ? ui::clWindow : ui::clBtnFace);
    tela.b_transportadora->SetEnabled(comprador);
    // The row is written only while it is edited (a detail opened to delete shows it as stored).
    if (!comprador && tela.MainTable != nullptr && tela.MainTable->InEditMode()) {
        campoCabecalho("Código Transportadora").Clear();
        campoCabecalho("Razão Social Transportadora").Clear();
    }
}

// ---- carrier, currency, destination, buyer ----

void Cabecalho::DBEdit6Exit(ui::Component*)
{
    if (!tela.MainTable->InEditMode())
        return;
    campoCabecalho("Razão Social Transportadora")
        .SetValue(BuscaCampo("ZEPTA_VEN.TRANSPORTADORA", "RAZAO_SOCIAL", "SEQUENCIAL_TRANSPORTADORA",
                             campoCabecalho("Código Transportadora").Value()));
}

void Cabecalho::DBEdit4Exit(ui::Component*)
{
    if (!tela.MainTable->InEditMode())
        return;
    Consulta c(std::string("SELECT \"Descrição\" FROM (") + kMoedas + ") WHERE \"Código\" = :CODIGO_INDICE");
    db::Query& m = c.valor("CODIGO_INDICE", campoCabecalho("Código Moeda").Value()).abre();
    campoCabecalho("Descrição Moeda").SetValue(m.IsEmpty() ? db::Variant() : m.Fields(0).Value());
}

void Cabecalho::DBEdt_ProcedenciaExit(ui::Component*)
{
    if (!tela.MainTable->InEditMode())
        return;
    const std::string sigla = sys::trim(tela.DBEdt_Procedencia->Text());
    if (!sigla.empty()) {
        Consulta c("SELECT ID_DESTINO_ABATE, DESCRICAO, RASTREADO, EXIGE_CONFERENCIA_ASSINATURA"
                   "  FROM ZEPTA_PEC.DESTINO_ABATE WHERE SIGLA = :SIGLA AND TIPO_DESTINO = 'P' AND NVL(ATIVO, 1) = 1");
        db::Query& d = c.valor("SIGLA", db::Variant(sigla)).abre();
        if (!d.IsEmpty()) {
            for (const char* f : {"RASTREADO", "ID_DESTINO_ABATE", "EXIGE_CONFERENCIA_ASSINATURA"})
                campoCabecalho(f).SetValue(d.FieldByName(f).Value());
            campoCabecalho("DESCRICAO_DESTINO_ABATE").SetValue(d.FieldByName("DESCRICAO").Value());
        } else {
            campoCabecalho("DESCRICAO_DESTINO_ABATE").Clear();
            ui::MessageDlg("Sigla não cadastrada ou inativa!!", ui::MsgDlgType::Warning, ui::mbOK);
            focaSePuder(tela.DBEdt_Procedencia);
            campoCabecalho("SIGLA").Clear();
            campoCabecalho("EXIGE_CONFERENCIA_ASSINATURA").SetAsFloat(0);
        }
    } else {
        for (const char* f : {"ID_DESTINO_ABATE", "SIGLA", "DESCRICAO_DESTINO_ABATE", "EXIGE_CONFERENCIA_ASSINATURA"})
            campoCabecalho(f).Clear();
    }
    tela.ExibeCartaoAssinatura();
}

void Cabecalho::DBEdit7Exit(ui::Component*)
{
    if (!tela.MainTable->InEditMode())
        return;
    db::Field& codigo = campoCabecalho("Código Funcionário");
    if (vazioOuZero(codigo)) {
        campoCabecalho("Comprador Ordem Compra").SetAsString("");
        return;
    }
    Consulta c("SELECT NOME, ID_ENTIDADE FROM ZEPTA_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO");
    db::Query& f = c.valor("CODIGO_FUNCIONARIO", codigo.Value()).abre();
    if (!f.IsEmpty()) {
        campoCabecalho("Comprador Ordem Compra").SetValue(f.FieldByName("NOME").Value());
        if (EntidadeInativa(f.FieldByName("ID_ENTIDADE").AsFloat()))
            Recusar("Atenção! Esse Comprador encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
                    ui::MsgDlgType::Error);
        return;
    }
    ui::MessageDlg("O Código selecionado não é um Funcionário Comprador válido! ", ui::MsgDlgType::Information,
                   ui::mbOK);
    codigo.Clear();
    focaSePuder(tela.DBEdit7);
    campoCabecalho("Comprador Ordem Compra").Clear();
}

// ---- the buttons and keys ----

void Cabecalho::SpeedButton14Click(ui::Component*)
{
    focaSePuder(tela.DBEdit7);
    forms::TF_PesquisaGlobal& p = *forms::F_PesquisaGlobal;
    p.Query.Close();
    NaBaseDados(p.Query);
    p.Query.SQL().SetText(kPesquisaComprador);
    p.ResultField = 2;
    p.WordSearch = true;
    const db::Variant r = p.Open();
    if (r.isNull())
        return;
    editaCabecalho();
    tela.Contexto().Ordem.FieldByName("Código Funcionário").SetValue(r);
    DBEdit7Exit(tela.SpeedButton14);
}

void Cabecalho::abreTiposEntidade()
{
    if (!tela.Q_Tipo_Entidade.Active())
        tela.Q_Tipo_Entidade.Open();
}

db::Variant Cabecalho::tipoEntidade(const char* nome)
{
    abreTiposEntidade();
    return db::Variant(tela.Q_Tipo_Entidade.FieldByName(nome).AsFloat());
}

void Cabecalho::SpeedButton12Click(ui::Component*)
{
    pesquisaCabecalho(tela.SpeedButton12, tela.DBEdit1, "Código Assessor", kPesquisaAssessor,
                      {{"ID_TIPO_ENTIDADE", tipoEntidade("Assessor")}});
}

void Cabecalho::SpeedButton9Click(ui::Component*)
{
    pesquisaCabecalho(tela.SpeedButton9, tela.DBEdit2, "Código Pecuarista", kPesquisaPecuarista,
                      {{"ID_TIPO_ENTIDADE", tipoEntidade("Proprietario")}});
}

void Cabecalho::SpeedButton10Click(ui::Component*)
{
    GuardaEntradaUF.clear();
    GuardaSaidaUF.clear();
    pesquisaCabecalho(tela.SpeedButton10, tela.DBEdit3, "ID_PROPRIEDADE_RURAL", kPesquisaPropriedade,
                      {{"ID_ENTIDADE", campoCabecalho("ID_ENTIDADE_PROPRIETARIO").Value()}});
}

void Cabecalho::BTN_ResponsavelAbateClick(ui::Component*)
{
    pesquisaCabecalho(tela.BTN_ResponsavelAbate, tela.DBEDT_ResponsavelAbate, "CODIGO_RESPONSAVEL_ABATE",
                      kPesquisaResponsavel, {});
}

void Cabecalho::b_moedaClick(ui::Component*)
{
    pesquisaCabecalho(tela.b_moeda, tela.DBEdit4, "Código Moeda", std::string(kMoedas) + " ORDER BY I.CODIGO_INDICE",
                      {});
}

void Cabecalho::b_destino_abateClick(ui::Component*)
{
    pesquisaCabecalho(tela.b_destino_abate, tela.DBEdt_Procedencia, "SIGLA", kPesquisaDestino, {});
}

void Cabecalho::b_transportadoraClick(ui::Component*)
{
    pesquisaCabecalho(tela.b_transportadora, tela.DBEdit6, "Código Transportadora", kPesquisaTransportadora, {});
}

void Cabecalho::DBEdit1Enter(ui::Component*)
{
    tela.vAssessorAnterior = int(campoCabecalho("Código Assessor").AsFloat());
}

void Cabecalho::ligaCabecalho()
{
    for (ui::TSpeedButton* b : {tela.SpeedButton12, tela.SpeedButton9, tela.SpeedButton10, tela.BTN_ResponsavelAbate,
                                tela.SpeedButton14, tela.b_moeda, tela.b_destino_abate, tela.b_transportadora})
        b->SetEnabled(true);
}

// The header's fields and buttons (and the transport page's and the receipt link's), with their
// handlers; F3 in a field clicks its search button (a disabled button's click does nothing).
ui::table::Table Cabecalho::linhas()
{
    using namespace ui::table;
    using namespace controles;
    const ui::Key f3 = ui::VK_F3;
    const Handlers assessor = {Enter(*this, &Cabecalho::DBEdit1Enter), Exit(*this, &Cabecalho::DBEdit1Exit)};
    const Handlers propriedade = {Enter(*this, &Cabecalho::DBEdit3Enter), Exit(*this, &Cabecalho::DBEdit3Exit)};
    return {
        // The buyer first (the detail opens on it), then the responsible for a third party's slaughter:
        // the buyer keeps its place whether or not the responsible shows.
        {Group(), "grpPessoas", "TabGeral", "", "", Line()},
        {New(tela.Panel5, forms::PainelSemBorda), "Panel5", "grpPessoas", "", "", Beside()},
        {New(tela.lblComprador), "lblComprador", "Panel5", "Comprador", "", ui::table::Caption()},
        {Group(), "grpComprador", "Panel5", "", "", Editor()},
        {New(tela.DBEdit7, forms::Campo("Código Funcionário")), "DBEdit7", "grpComprador", "", "", Beside(8),
         Exit(*this, &Cabecalho::DBEdit7Exit)},
        {New(tela.SpeedButton14, forms::BotaoLupa), "SpeedButton14", "grpComprador", "", "Pesquisa Acessores", Beside(),
         On(*this, &Cabecalho::SpeedButton14Click)},
        {New(tela.DBText26, Nome("Comprador Ordem Compra")), "DBText26", "grpComprador", "", "",
         Beside(28).Stretched()},

        {New(tela.PNL_ResponsavelAbate, forms::PainelSemBorda), "PNL_ResponsavelAbate", "grpPessoas", "", "", Beside()},
        {New(tela.lblResponsavelAbate), "lblResponsavelAbate", "PNL_ResponsavelAbate", "Responsável Abate", "",
         ui::table::Caption()},
        {Group(), "grpResponsavel", "PNL_ResponsavelAbate", "", "", Editor()},
        {New(tela.DBEDT_ResponsavelAbate, forms::Campo("CODIGO_RESPONSAVEL_ABATE")), "DBEDT_ResponsavelAbate",
         "grpResponsavel", "", "", Beside(8), Exit(*this, &Cabecalho::DBEDT_ResponsavelAbateExit)},
        {New(tela.BTN_ResponsavelAbate, forms::BotaoLupa), "BTN_ResponsavelAbate", "grpResponsavel", "",
         "Pesquisa Propriedades Rurais", Beside(), On(*this, &Cabecalho::BTN_ResponsavelAbateClick)},
        {New(tela.DBTXT_ResponsavelAbate, Nome("RESPONSAVEL_ABATE")), "DBTXT_ResponsavelAbate", "grpResponsavel", "",
         "", Beside(28).Stretched()},
        {New(tela.pnlCartaoAssinatura, forms::PainelSemBorda), "pnlCartaoAssinatura", "grpPessoas", "", "", Line()},
        {New(tela.lblCartaoAssinatura), "lblCartaoAssinatura", "pnlCartaoAssinatura",
         "Cartão de Assinatura não anexado ao Cadastro de Pecuarista", "", Line()},
        {New(tela.pnlOrdemRecebimento, forms::PainelSemBorda), "pnlOrdemRecebimento", "grpPessoas", "", "", Beside()},
        {New(tela.lblOrdemRecebimento), "lblOrdemRecebimento", "pnlOrdemRecebimento", "Ordem Recebimento", "",
         Beside()},
        {New(tela.DBEditOrdemRecebimento, forms::Campo("ID_ORDEM_RECEBIMENTO")), "DBEditOrdemRecebimento",
         "pnlOrdemRecebimento", "", "", Beside(8), Exit(*this, &Cabecalho::DBEditOrdemRecebimentoExit)},
        {New(tela.bPesquisaOrdemRecebimento, forms::BotaoLupa), "bPesquisaOrdemRecebimento", "pnlOrdemRecebimento", "",
         "Pesquisa Ordens de Recebimento", Beside(), On(*this, &Cabecalho::bPesquisaOrdemRecebimentoClick)},
        {New(tela.DBTextOrdemRecebimento, Nome("PROCEDENCIA_ORDEM_RECEBIMENTO")), "DBTextOrdemRecebimento",
         "pnlOrdemRecebimento", "", "", Beside(20)},
        {New(tela.b_vincularOrdemRecebimento, BotaoDeLista), "b_vincularOrdemRecebimento", "pnlOrdemRecebimento",
         "Vincular", "Vincular a ordem de recebimento", Beside(),
         On(*this, &Cabecalho::b_vincularOrdemRecebimentoClick)},
        {Spring(), "", "grpPessoas", "", "", Beside()},

        // Geral: the parties on the left, dates and terms on the right.
        {Group(), "grpGeral", "TabGeral", "", "", Line(), {}, Across()},
        {Group(), "grpPartes", "grpGeral", "", "", Line().Stretched()},
        {New(tela.lblAssessor), "lblAssessor", "grpPartes", "Assessor Pecuário", "", ui::table::Caption()},
        {Group(), "grpAssessor", "grpPartes", "", "", Editor()},
        {New(tela.DBEdit1, forms::Campo("Código Assessor")), "DBEdit1", "grpAssessor", "", "", Beside(8), assessor},
        {New(tela.SpeedButton12, forms::BotaoLupa), "SpeedButton12", "grpAssessor", "", "Pesquisa Acessores", Beside(),
         On(*this, &Cabecalho::SpeedButton12Click)},
        {New(tela.DBText3, Nome("Assessor Pecuário")), "DBText3", "grpAssessor", "", "", Beside(28).Stretched()},
        {New(tela.lblPecuarista), "lblPecuarista", "grpPartes", "Pecuarista", "", ui::table::Caption()},
        {Group(), "grpPecuarista", "grpPartes", "", "", Editor()},
        {New(tela.DBEdit2, forms::Campo("Código Pecuarista")), "DBEdit2", "grpPecuarista", "", "", Beside(8),
         Exit(*this, &Cabecalho::DBEdit2Exit)},
        {New(tela.SpeedButton9, forms::BotaoLupa), "SpeedButton9", "grpPecuarista", "", "Pesquisa Proprietários",
         Beside(), On(*this, &Cabecalho::SpeedButton9Click)},
        {New(tela.DBText4, Nome("Pecuarista")), "DBText4", "grpPecuarista", "", "", Beside(28).Stretched()},
        {New(tela.lblPropriedade), "lblPropriedade", "grpPartes", "Propriedade Rural", "", ui::table::Caption()},
        {Group(), "grpPropriedade", "grpPartes", "", "", Editor()},
        {New(tela.DBEdit3, forms::Campo("ID_PROPRIEDADE_RURAL")), "DBEdit3", "grpPropriedade", "", "", Beside(8),
         propriedade},
        {New(tela.SpeedButton10, forms::BotaoLupa), "SpeedButton10", "grpPropriedade", "",
         "Pesquisa Propriedades Rurais", Beside(), On(*this, &Cabecalho::SpeedButton10Click)},
        {New(tela.DBText5, Nome("Propriedade Rural")), "DBText5", "grpPropriedade", "", "", Beside(28).Stretched()},
        {New(tela.LbCar), "LbCar", "grpPartes", "CAR", "", ui::table::Caption()},
        {New(tela.DBCar, Nome("NUMERO_CAR")), "DBCar", "grpPartes", "", "", Editor(40)},
        {Group(), "grpTermos", "grpGeral", "", "", Line()},
        {New(tela.lblData), "lblData", "grpTermos", "Data", "", ui::table::Caption()},
        {New(tela.DBDateData, forms::Campo("Data")), "DBDateData", "grpTermos", "", "", Editor(14)},
        {New(tela.lblEmbarque), "lblEmbarque", "grpTermos", "Embarque", "", ui::table::Caption()},
        {New(tela.WimbelDBDateTimeEdit1, forms::Campo("Data Embarque")), "WimbelDBDateTimeEdit1", "grpTermos", "", "",
         Editor(14)},
        {New(tela.lblAbate), "lblAbate", "grpTermos", "Abate", "", ui::table::Caption()},
        {New(tela.WimbelDBDateTimeEdit2, forms::Campo("Data Abate")), "WimbelDBDateTimeEdit2", "grpTermos", "", "",
         Editor(14)},
        {Group(), "grpTermos2", "grpGeral", "", "", Line()},
        {New(tela.lblMoeda), "lblMoeda", "grpTermos2", "Moeda", "", ui::table::Caption()},
        {Group(), "grpMoeda", "grpTermos2", "", "", Editor()},
        {New(tela.DBEdit4, forms::Campo("Código Moeda")), "DBEdit4", "grpMoeda", "", "", Beside(5),
         Exit(*this, &Cabecalho::DBEdit4Exit)},
        {New(tela.b_moeda, forms::BotaoLupa), "b_moeda", "grpMoeda", "", "Pesquisa Moedas", Beside(),
         On(*this, &Cabecalho::b_moedaClick)},
        {New(tela.DBText12, Nome("Descrição Moeda")), "DBText12", "grpMoeda", "", "", Beside(18)},
        {New(tela.lblProcedencia), "lblProcedencia", "grpTermos2", "Procedência", "", ui::table::Caption()},
        {Group(), "grpProcedencia", "grpTermos2", "", "", Editor()},
        {New(tela.DBEdt_Procedencia, forms::Campo("SIGLA")), "DBEdt_Procedencia", "grpProcedencia", "", "", Beside(5),
         Exit(*this, &Cabecalho::DBEdt_ProcedenciaExit)},
        {New(tela.b_destino_abate, forms::BotaoLupa), "b_destino_abate", "grpProcedencia", "", "Pesquisa Procedências",
         Beside(), On(*this, &Cabecalho::b_destino_abateClick)},
        {New(tela.DBTProcedencia, Nome("DESCRICAO_DESTINO_ABATE")), "DBTProcedencia", "grpProcedencia", "", "",
         Beside(18)},
        // The main property's monitoring: its TAC number and the request button.
        {New(tela.lblNumeroTAC), "lblNumeroTAC", "grpTermos2", "Nº Monitoramento TAC", "", ui::table::Caption()},
        {New(tela.pnlNumeroMonitoramentoTac, forms::PainelSemBorda), "pnlNumeroMonitoramentoTac", "grpTermos2", "", "",
         Editor()},
        {New(tela.DBEdtNumeroTAC, forms::Campo("NUMERO_MONITORAMENTO_TAC")), "DBEdtNumeroTAC",
         "pnlNumeroMonitoramentoTac", "", "", Beside(8)},
        {New(tela.btnIntegracaoNicePlanet, BotaoDeLista), "btnIntegracaoNicePlanet", "pnlNumeroMonitoramentoTac",
         "Solicitar Monitoramento", "Solicitar o monitoramento socioambiental da propriedade rural", Beside()},

        // The property's route beside them.
        {New(tela.gbRoteiro), "gbRoteiro", "grpGeral", "Roteiro", "", Line().Stretched()},
        {New(tela.cxDBRoteiro,
             [](ui::TDBMemo& m) {
                 m.SetDataField("ROTEIRO");
                 m.SetReadOnly(true);
                 m.SetWordWrap(true);
             }),
         "cxDBRoteiro", "gbRoteiro", "", "", Fill(2, 20)},

        // Kinds of slaughter and negotiation, the order's flags and the property's route.
        {Group(), "grpOpcoes", "TabGeral", "", "", Line()},
        {New(tela.pnlTipoAbate, forms::PainelSemBorda), "pnlTipoAbate", "grpOpcoes", "", "", Beside()},
        {New(tela.cxDBRadioGroup1, Opcoes("TIPO_ABATE", {{"Próprio", "P"}, {"Terceiros", "T"}}, 1)), "cxDBRadioGroup1",
         "pnlTipoAbate", "Tipo Abate", "", Line(), On(*this, &Cabecalho::cxDBRadioGroup1Click)},
        {New(tela.cxDBRadioGroupNegociacao,
             Opcoes("Peso Morto", {{"Peso de Carcaça (Morto)", "1"}, {"Peso Vivo", "0"}}, 1)),
         "cxDBRadioGroupNegociacao", "grpOpcoes", "Negociação", "", Beside(),
         On(*this, &Cabecalho::cxDBRadioGroupNegociacaoClick)},
        {Group(), "grpMarcas", "grpOpcoes", "", "", Beside(), {}, Across()},
        {New(tela.DBCheckBox2, Marca("Pesar Balança")), "DBCheckBox2", "grpMarcas", "Pesar no Balanção", "", Line()},
        {New(tela.DBCheckBox4, Marca("Funrural")), "DBCheckBox4", "grpMarcas", "Funrural Livre", "", Beside()},
        {New(tela.DBCheckRastreado,
             [](ui::TDBCheckBox& c) {
                 Marca("RASTREADO")(c);
                 c.SetReadOnly(true);
             }),
         "DBCheckRastreado", "grpMarcas", "Rastreado", "Preenchido automaticamente conforme Procedência", Beside()},
        {New(tela.DBCheckBox1, Marca("COMPRA_TRANSFERENCIA")), "DBCheckBox1", "grpMarcas", "Compra/Transferência", "",
         Line()},
        {New(tela.DBCheckBox5, Marca("PARTICIPA_PROGRAMA_BONUS")), "DBCheckBox5", "grpMarcas",
         "Participa Programa Bônus Fidelidade/Qualidade", "", Beside()},
        {New(tela.DBCheckDesconsideraDespesaAcessoria, Marca("DESCONSIDERA_DESPESA_ACESSORIA")),
         "DBCheckDesconsideraDespesaAcessoria", "grpMarcas", "Desconsidera Despesas Acessórias",
         "Utilizado para considerar ou não o ICMS e ICMS de Frete como despesas acessórias.", Beside()},
        {New(tela.gbNegociacaoMercadoFuturo), "gbNegociacaoMercadoFuturo", "grpOpcoes", "Mercado Futuro", "", Beside()},
        {New(tela.ckbNegociacaoMercadoFuturo, Marca("NEGOCIACAO_MERCADO_FUTURO")), "ckbNegociacaoMercadoFuturo",
         "gbNegociacaoMercadoFuturo", "Negociação Mercado Futuro", "", Line()},
        {New(tela.txtDescricaoSituacaoMercadoFuturo, Nome("DESCR_SIT_NEGOCIACAO_M_FUTURO")),
         "txtDescricaoSituacaoMercadoFuturo", "gbNegociacaoMercadoFuturo", "", "", Line(26)},
        {New(tela.edtJustificativaMercadoFuturo,
             [](ui::TDBMemo& m) {
                 m.SetDataField("JUSTIFICA_RECUSA_NEGOCIACAO");
                 m.SetReadOnly(true);
             }),
         "edtJustificativaMercadoFuturo", "gbNegociacaoMercadoFuturo", "", "", Fill(1, 26)},
        {Spring(), "", "grpOpcoes", "", "", Beside()},
        // The receipt's own seller and property.
        {New(tela.lblPecuaristaReceb), "lblPecuaristaReceb", "tbPropriedadeRecebimento", "Pecuarista", "",
         ui::table::Caption()},
        {Group(), "grpPecuaristaReceb", "tbPropriedadeRecebimento", "", "", Editor()},
        {New(tela.DBEditPecuaristaReceb, forms::Campo("CODIGO_ENTIDADE_RECEB")), "DBEditPecuaristaReceb",
         "grpPecuaristaReceb", "", "", Beside(8), Exit(*this, &Cabecalho::DBEditPecuaristaRecebExit)},
        {New(tela.btnPecuaristaReceb, forms::BotaoLupa), "btnPecuaristaReceb", "grpPecuaristaReceb", "",
         "Pesquisa Proprietários", Beside(), On(*this, &Cabecalho::btnPecuaristaRecebClick)},
        {New(tela.DBTextPecuaristaReceb, Nome("NOME_ENTIDADE_RECEB")), "DBTextPecuaristaReceb", "grpPecuaristaReceb",
         "", "", Beside(30)},
        {New(tela.lblPropriedadeReceb), "lblPropriedadeReceb", "tbPropriedadeRecebimento", "Propriedade Rural", "",
         ui::table::Caption()},
        {Group(), "grpPropriedadeReceb", "tbPropriedadeRecebimento", "", "", Editor()},
        {New(tela.DBEditPropriedadeReceb, forms::Campo("ID_PROPRIEDADE_RURAL_RECEB")), "DBEditPropriedadeReceb",
         "grpPropriedadeReceb", "", "", Beside(8), Exit(*this, &Cabecalho::DBEditPropriedadeRecebExit)},
        {New(tela.btnPropriedadeReceb, forms::BotaoLupa), "btnPropriedadeReceb", "grpPropriedadeReceb", "",
         "Pesquisa Propriedades Rurais", Beside(), On(*this, &Cabecalho::btnPropriedadeRecebClick)},
        {New(tela.DBTextPropriedadeReceb, Nome("DESC_PROPRIEDADE_RECEBIMENTO")), "DBTextPropriedadeReceb",
         "grpPropriedadeReceb", "", "", Beside(30)},
        {New(tela.lblMonitTacReceb), "lblMonitTacReceb", "tbPropriedadeRecebimento", "Nº Monitoramento TAC", "",
         ui::table::Caption()},
        {Group(), "grpMonitTacReceb", "tbPropriedadeRecebimento", "", "", Editor()},
        {New(tela.edtMonitTacReceb, forms::Campo("NUMERO_MONIT_TAC_RECEB")), "edtMonitTacReceb", "grpMonitTacReceb", "",
         "", Beside(14)},
        {New(tela.btnSolicitacaoReceb, BotaoDeLista), "btnSolicitacaoReceb", "grpMonitTacReceb",
         "Solicitar Monitoramento", "Solicitar o monitoramento socioambiental da propriedade de recebimento", Beside()},

        {New(tela.WimbelDBRadioGroup1, Opcoes("Tipo Frete", {{"Comprador", "C"}, {"Produtor", "P"}}, 2)),
         "WimbelDBRadioGroup1", "tabTransporte", "Frete a Cargo", "", Line(),
         On(*this, &Cabecalho::WimbelDBRadioGroup1Click)},
        {New(tela.lblTransportadora), "lblTransportadora", "tabTransporte", "Transportadora", "", ui::table::Caption()},
        {Group(), "grpTransportadora", "tabTransporte", "", "", Editor()},
        {New(tela.DBEdit6, forms::Campo("Código Transportadora")), "DBEdit6", "grpTransportadora", "", "", Beside(8),
         Exit(*this, &Cabecalho::DBEdit6Exit)},
        {New(tela.b_transportadora, forms::BotaoLupa), "b_transportadora", "grpTransportadora", "",
         "Pesquisa Transportadoras", Beside(), On(*this, &Cabecalho::b_transportadoraClick)},
        {New(tela.DBText13, Nome("Razão Social Transportadora")), "DBText13", "grpTransportadora", "", "", Beside(36)},
        {New(tela.lblCaminhoes), "lblCaminhoes", "tabTransporte", "Caminhões", "", ui::table::Caption()},
        {New(tela.DBEditCaminhoes, forms::Campo("Quantidade Caminhão")), "DBEditCaminhoes", "tabTransporte", "", "",
         Editor(8)},
        {New(tela.lblKmFrete), "lblKmFrete", "tabTransporte", "Km Frete", "", ui::table::Caption()},
        {New(tela.DBEditKmFrete, forms::Campo("KM_FRETE")), "DBEditKmFrete", "tabTransporte", "", "", Editor(10)},
        {New(tela.lblValorFrete), "lblValorFrete", "tabTransporte", "Valor Total Frete", "", ui::table::Caption()},
        {New(tela.DBEditValorFrete, forms::Campo("VALOR_TOTAL_FRETE")), "DBEditValorFrete", "tabTransporte", "", "",
         Editor(14)},

        // ---- API Integração ----
        {New(tela.lblOrdemCompraOrigem), "lblOrdemCompraOrigem", "tabApiIntegracao", "Ordem Compra Origem", "",
         ui::table::Caption()},
        {New(tela.edtIdOrdemCompraIntegracao, forms::Campo("ID_ORDEM_COMPRA_INTEGRACAO")), "edtIdOrdemCompraIntegracao",
         "tabApiIntegracao", "", "", Editor(16), propriedade},
        {Spring(), "", "tabApiIntegracao", "", "", Fill()},

        // F3 in a lookup field clicks its search button (the button follows its field).
        Bind("DBEdit1", KeyClicks(f3, "SpeedButton12")),
        Bind("DBEdit2", KeyClicks(f3, "SpeedButton9")),
        Bind("DBEdit3", KeyClicks(f3, "SpeedButton10")),
        Bind("edtIdOrdemCompraIntegracao", KeyClicks(f3, "SpeedButton10")),
        Bind("DBEDT_ResponsavelAbate", KeyClicks(f3, "BTN_ResponsavelAbate")),
        Bind("DBEdit7", KeyClicks(f3, "SpeedButton14")),
        Bind("DBEdit4", KeyClicks(f3, "b_moeda")),
        Bind("DBEdt_Procedencia", KeyClicks(f3, "b_destino_abate")),
        Bind("DBEdit6", KeyClicks(f3, "b_transportadora")),
        Bind("DBEditPecuaristaReceb", KeyClicks(f3, "btnPecuaristaReceb")),
        Bind("DBEditPropriedadeReceb", KeyClicks(f3, "btnPropriedadeReceb")),
    };
}

// ---- the receipt order's link ----

namespace {

const char* const kVincular = "Vincular Recebimento";
const char* const kDesfazerVinculo = "Desfazer Vínculo";

} // namespace

// The link controls follow the order's stored link; a lot released for billing closes both
// directions.
void Cabecalho::AtivaVinculoRecebimento(bool MostraMensagem)
{
    if (!tela.pnlOrdemRecebimento->Visible())
        return;
    const std::vector<ui::TControl*> controles = {tela.b_vincularOrdemRecebimento, tela.DBEditOrdemRecebimento,
                                                  tela.bPesquisaOrdemRecebimento};
    for (ui::TControl* c : controles)
        c->SetEnabled(true);
    const db::Variant ordem(tela.IdOrdem());
    const bool vinculada =
        !BuscaCampo("ZEPTA_PEC.ORDEM_COMPRA_GADO", "ID_ORDEM_RECEBIMENTO", "ID_ORDEM_COMPRA_GADO", ordem).isNull();
    tela.b_vincularOrdemRecebimento->SetCaption(vinculada ? kDesfazerVinculo : kVincular);
    if (Consulta("SELECT 1 FROM ZEPTA_PEC.LOTE_ABATE WHERE ID_ORDEM_COMPRA_GADO = :ID"
                 " AND DATA_LIBERACAO_FAT IS NOT NULL")
            .valor("ID", ordem)
            .temLinha()) {
        for (ui::TControl* c : controles)
            c->SetEnabled(false);
        if (MostraMensagem)
            ui::MessageDlg("Operação não permitida! Ordem de Compra Liberada para Faturamento!",
                           ui::MsgDlgType::Warning, ui::mbOK);
    }
}

void Cabecalho::DBEditOrdemRecebimentoExit(ui::Component*)
{
    editaCabecalho();
    db::Field& recebimento = campoCabecalho("ID_ORDEM_RECEBIMENTO");
    if (vazioOuZero(recebimento))
        campoCabecalho("PROCEDENCIA_ORDEM_RECEBIMENTO").Clear();
    const db::Variant procedencia =
        BuscaCampo("ZEPTA_PEC.ORDEM_COMPRA_GADO", "PROCEDENCIA", "ID_ORDEM_COMPRA_GADO", recebimento.Value());
    if (!procedencia.isNull())
        campoCabecalho("PROCEDENCIA_ORDEM_RECEBIMENTO").SetValue(procedencia);
}

void Cabecalho::bPesquisaOrdemRecebimentoClick(ui::Component*)
{
    // receipt orders that no order is linked to yet
    pesquisaCabecalho(tela.bPesquisaOrdemRecebimento, tela.DBEditOrdemRecebimento, "ID_ORDEM_RECEBIMENTO",
                      "SELECT O.ID_ORDEM_COMPRA_GADO \"Código\","
                      "       DECODE(O.TIPO_PROCEDENCIA, 'C', E.NOME, O.PROCEDENCIA) \"Procedência\""
                      "  FROM ZEPTA_PEC.ORDEM_COMPRA_GADO O, ZEPTA_VEN.ENTIDADE E"
                      " WHERE E.ID_ENTIDADE(+) = O.ID_ENTIDADE_PROPRIETARIO"
                      "   AND O.TIPO_REGISTRO = 'R'"
                      "   AND NOT EXISTS (SELECT 1 FROM ZEPTA_PEC.ORDEM_COMPRA_GADO V"
                      "                    WHERE V.ID_ORDEM_RECEBIMENTO = O.ID_ORDEM_COMPRA_GADO)",
                      {});
}

void Cabecalho::VinculaOrdemRecebimento(const db::Variant&, const db::Variant& IdOrdemRecebimento)
{
    const double ordem = tela.IdOrdem();
    if (tela.b_vincularOrdemRecebimento->Caption() == kDesfazerVinculo) {
        Consulta("BEGIN ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.DESVINCULAR_ORDEM_RECEBIMENTO(:P_ID_ORDEM_COMPRA_GADO); END;")
            .num("P_ID_ORDEM_COMPRA_GADO", ordem)
            .q.ExecSQL();
        tela.b_vincularOrdemRecebimento->SetCaption(kVincular);
        editaCabecalho();
        campoCabecalho("ID_ORDEM_RECEBIMENTO").Clear();
        DBEditOrdemRecebimentoExit(tela.DBEditOrdemRecebimento);
        return;
    }
    if (IdOrdemRecebimento.isNull() || IdOrdemRecebimento.asText().empty()) {
        ui::MessageDlg("Informe a Ordem de Recebimento!", ui::MsgDlgType::Warning, ui::mbOK);
        focaSePuder(tela.DBEditOrdemRecebimento);
        return;
    }
    Consulta("BEGIN ZEPTA_PEC.PKG_ORDEM_COMPRA_GADO.VINCULAR_ORDEM_RECEBIMENTO(:P_ID_ORDEM_COMPRA_GADO,"
             " :P_ID_ORDEM_RECEBIMENTO); END;")
        .num("P_ID_ORDEM_COMPRA_GADO", ordem)
        .num("P_ID_ORDEM_RECEBIMENTO", IdOrdemRecebimento.asNumber())
        .q.ExecSQL();
    tela.b_vincularOrdemRecebimento->SetCaption(kDesfazerVinculo);
}

void Cabecalho::b_vincularOrdemRecebimentoClick(ui::Component*)
{
    AtivaVinculoRecebimento(true);
    if (!tela.b_vincularOrdemRecebimento->Enabled())
        return;
    VinculaOrdemRecebimento(db::Variant(tela.IdOrdem()), campoCabecalho("ID_ORDEM_RECEBIMENTO").Value());
    const db::Variant ordem(tela.IdOrdem());
    reabre(tela.Q_Recebimento, "ID_ORDEM_COMPRA_GADO", ordem);
    reabre(tela.Q_GadoRecebido, "ID_RECEBIMENTO_GADO",
           tela.Q_Recebimento.IsEmpty() ? db::Variant()
                                        : tela.Q_Recebimento.FieldByName("ID_RECEBIMENTO_GADO").Value());
    if (tela.Q_EspecieGado.Active()) {
        tela.Q_EspecieGado.Close();
        tela.Q_EspecieGado.Open();
    }
}

// ---- the receipt's own seller and property ----

void Cabecalho::btnPecuaristaRecebClick(ui::Component*)
{
    pesquisaCabecalho(tela.btnPecuaristaReceb, tela.DBEditPecuaristaReceb, "CODIGO_ENTIDADE_RECEB", kPesquisaPecuarista,
                      {{"ID_TIPO_ENTIDADE", tipoEntidade("Proprietario")}});
}

void Cabecalho::DBEditPecuaristaRecebExit(ui::Component*)
{
    editaCabecalho();
    db::Field& codigo = campoCabecalho("CODIGO_ENTIDADE_RECEB");
    if (!codigo.IsNull()) {
        AtivaEntidade(codigo.Value());
        campoCabecalho("ID_ENTIDADE_PROPRIETARIO_RECEB").SetAsFloat(idEntidadeAtiva());
    }
    if (vazioOuZero(codigo)) {
        campoCabecalho("NOME_ENTIDADE_RECEB").SetAsString("");
        campoCabecalho("ID_ENTIDADE_PROPRIETARIO_RECEB").Clear();
        return;
    }
    const double id = campoCabecalho("ID_ENTIDADE_PROPRIETARIO_RECEB").AsFloat();
    if (EntidadeInativa(id))
        Recusar(kRecusaPecuaristaInativo);
    if (temRelacionamento(id, "Proprietario")) {
        campoCabecalho("NOME_ENTIDADE_RECEB")
            .SetValue(BuscaCampo("ZEPTA_VEN.ENTIDADE", "NOME", "CODIGO_ENTIDADE", codigo.Value()));
    } else {
        ui::MessageDlg("O Código selecionado não é um pecuarista válido! ", ui::MsgDlgType::Information, ui::mbOK);
        focaSePuder(tela.DBEditPecuaristaReceb);
        campoCabecalho("NOME_ENTIDADE_RECEB").SetAsString("");
    }
}

void Cabecalho::btnPropriedadeRecebClick(ui::Component*)
{
    focaSePuder(tela.DBEditPropriedadeReceb);
    if (vazioOuZero(campoCabecalho("CODIGO_ENTIDADE_RECEB"))) {
        ui::MessageDlg("Informe o pecuarista!!", ui::MsgDlgType::Warning, ui::mbOK);
        return;
    }
    pesquisaCabecalho(tela.btnPropriedadeReceb, tela.DBEditPropriedadeReceb, "ID_PROPRIEDADE_RURAL_RECEB",
                      kPesquisaPropriedade,
                      {{"ID_ENTIDADE", campoCabecalho("ID_ENTIDADE_PROPRIETARIO_RECEB").Value()}});
}

void Cabecalho::DBEditPropriedadeRecebExit(ui::Component*)
{
    editaCabecalho();
    db::Field& propriedade = campoCabecalho("ID_PROPRIEDADE_RURAL_RECEB");
    if (vazioOuZero(propriedade)) {
        campoCabecalho("DESC_PROPRIEDADE_RECEBIMENTO").SetAsString("");
        return;
    }
    if (const auto r = tela.Contexto().Servico.RecusaPropriedade(
            propriedade.AsFloat(), campoCabecalho("ID_ENTIDADE_PROPRIETARIO_RECEB").AsFloat())) {
        MostraRecusa(*r);
        focaSePuder(tela.DBEditPropriedadeReceb);
        return;
    }
    if (const auto r = RecusaBloqueio(tela.Contexto().Servico.UltimoBloqueio(propriedade.Value()))) {
        MostraRecusa(*r);
        focaSePuder(tela.DBEditPropriedadeReceb);
        return;
    }
    campoCabecalho("DESC_PROPRIEDADE_RECEBIMENTO")
        .SetValue(BuscaCampo("ZEPTA_PEC.PROPRIEDADE_RURAL", "DESCRICAO", "ID_PROPRIEDADE_RURAL", propriedade.Value()));
}

} // namespace zepta::purchase_orders
