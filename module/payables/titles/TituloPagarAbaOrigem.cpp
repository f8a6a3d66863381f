/*
 * Keeps the title's header and tabs in step with the origin chosen in RG_Origem. Entering the
 * field remembers its position, a data change redraws what the origin shows, a click sets the
 * invoice tab, the company field and the collection place, and leaving may move on to the contract
 * field. A click on an origin without invoices asks before dropping the linked ones, and a yes
 * only raises notas_.desvinculaNotas. The links in the database go later, when
 * DesvinculaNotasNaGravacao runs within the title's save.
 */
#include "module/payables/titles/TituloPagarAbaOrigem.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_HabilitaControles.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/payables/titles/TituloPagarCampos.h"
#include "module/payables/titles/TituloPagarSql.h"

#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;

TituloPagarAbaOrigem::TituloPagarAbaOrigem(const ContextoAbaTitulo& contexto, TituloPagarAbaPartes& partes,
                                           TituloPagarAbaDocumento& documento, TituloPagarAbaNotas& notas)
    : c(contexto)
    , partes_(partes)
    , documento_(documento)
    , notas_(notas)
{
}

// The origin, the last row of the header above the tabs.
ui::table::Table TituloPagarAbaOrigem::linhasOrigem()
{
    using namespace ui::table;
    using A = TituloPagarAbaOrigem;
    return {
        {New(RG_Origem, forms::Campo("ORIGEM")),
         "RG_Origem",
         "pnlCabecalho",
         "Origem",
         "",
         Line(110),
         {Enter(*this, &A::RG_OrigemEnter), Exit(*this, &A::RG_OrigemExit),
          When(&ui::TRadioGroup::OnClick, *this, &A::RG_OrigemClick),
          When(&ui::TDBRadioGroup::OnChange, *this, &A::RG_OrigemChange)}},
    };
}

void TituloPagarAbaOrigem::RG_OrigemEnter(ui::Component*) { oldOrigem_ = RG_Origem->ItemIndex(); }

void TituloPagarAbaOrigem::RG_OrigemChange(ui::Component*) { MostraPorOrigem(RG_Origem->Value()); }

void TituloPagarAbaOrigem::MostraEmissaoENotas(const std::string& origem)
{
    const bool nota = origem == "M" || origem == "T" || origem == "A";
    documento_.Label_Emissao->SetVisible(nota);
    notas_.TS_NotaEntrada->SetTabVisible(nota);
}

void TituloPagarAbaOrigem::MostraPorOrigem(const std::string& origem)
{
    MostraEmissaoENotas(origem);
    notas_.MostraCompensacao(origem == "A");
    // The contract fields show for origin T only while the title's CONTRATO_CAMBIO counts as 0.
    // This is worked out before the loops, where the variable c hides the member c.
    const bool contrato = origem == "T" && Numero(c.Titulo().FieldByName("CONTRATO_CAMBIO").AsVariant()) == 0;
    for (ui::TControl* c :
         std::initializer_list<ui::TControl*> {partes_.Label_Contrato, partes_.DBEdit18, partes_.B_Contrato})
        c->SetVisible(contrato);
    const bool documento = origem == "C";
    for (ui::TControl* c :
         std::initializer_list<ui::TControl*> {partes_.Label_Documento, partes_.dbdtDocumento, partes_.b_Matricula})
        c->SetVisible(documento);
}

void TituloPagarAbaOrigem::RG_OrigemClick(ui::Component*)
{
    db::Query& t = c.Titulo();
    const int posicao = RG_Origem->ItemIndex();
    // Read once, before the EditaTitulo below, so a title merely being viewed gets neither the
    // ORIGEM write of position 0 nor the company rule.
    const bool editavel = t.InEditMode();
    switch (posicao) {
    case 0:
        notas_.TS_NotaEntrada->SetTabVisible(true);
        partes_.DBEdit20->SetEnabled(false);
        if (editavel)
            t.FieldByName("ORIGEM").SetAsString("M");
        break;
    case 4:
        notas_.TS_NotaEntrada->SetTabVisible(false);
        partes_.DBEdit20->SetEnabled(true);
        break;
    case 1:
    case 2:
        notas_.TS_NotaEntrada->SetTabVisible(true);
        partes_.DBEdit20->SetEnabled(false);
        break;
    default:
        notas_.TS_NotaEntrada->SetTabVisible(false);
        partes_.DBEdit20->SetEnabled(true);
        break;
    }
    if (editavel)
        partes_.regraEmpresa();
    // Runs after the switch, which sets whether DBEdit20 is enabled, so that the colour matches
    // it.
    for (ui::TWinControl* c : std::initializer_list<ui::TWinControl*> {partes_.DBEdit2, partes_.DBEdit20})
        c->SetColor(c->Enabled() ? ui::clWindow : ui::clBtnFace);
    partes_.LocalCobrancaPadrao();
    // Positions 0 to 2 keep the invoices, so the question comes from position 3 on, and only for a
    // title that has some. Once confirmed, TemNotasEntrada answers false and a further click does
    // not ask again.
    if (posicao > 2 && TemNotasEntrada()) {
        if (ui::MessageDlg("As notas relacionadas ao título serão excluidas!\rConfirma a exclusão?",
                           ui::MsgDlgType::Warning, ui::mbYes | ui::mbNo) == ui::mrYes) {
            // The links go with the title's save (a discarded change keeps them).
            c.EditaTitulo();
            t.FieldByName("ORIGEM").SetAsString(RG_Origem->Value());
            t.FieldByName("SEQUENCIAL_NOTA_ENTRADA").Clear();
            notas_.desvinculaNotas = true;
            notas_.ReabreNotasEntrada();
        } else {
            // A refusal puts back the position saved on entry and redraws the fields for it, since
            // the click has already changed the tab.
            RG_Origem->SetItemIndex(oldOrigem_);
            MostraPorOrigem(RG_Origem->Value());
            RG_Origem->Invalidate();
            FocaSePuder(RG_Origem);
        }
    }
}

void TituloPagarAbaOrigem::RG_OrigemExit(ui::Component*)
{
    // The same test that shows the contract fields, so focus is not sent to a hidden DBEdit18.
    if (RG_Origem->Value() == "T" && Numero(c.Titulo().FieldByName("CONTRATO_CAMBIO").AsVariant()) == 0)
        FocaSePuder(partes_.DBEdit18);
}

bool TituloPagarAbaOrigem::TemNotasEntrada()
{
    if (notas_.desvinculaNotas)
        return false;
    // Reopened first so that the answer comes from current rows, not from those of an earlier
    // opening.
    notas_.ReabreNotasEntrada();
    return !notas_.Q_NotaEntrada.IsEmpty();
}

void TituloPagarAbaOrigem::DesvinculaNotasNaGravacao()
{
    if (!notas_.desvinculaNotas)
        return;
    // Two links are undone: the title's own SEQUENCIAL_NOTA_ENTRADA and the VENCIMENTOS_NOTA rows
    // that point at the title.
    const Variant chave = c.Titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant();
    ExecutaSQL(
        "UPDATE ZEPTA_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = NULL WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE",
        {{"CHAVE", chave}});
    ExecutaSQL("DELETE FROM ZEPTA_MAT.VENCIMENTOS_NOTA WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE", {{"CHAVE", chave}});
}

} // namespace zepta::payables
