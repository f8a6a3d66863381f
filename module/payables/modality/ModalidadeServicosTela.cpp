// The service types on the payment-modality screen: the service-type and purpose choices of the
// credit and boleto pages, and the controls and items each form of payment opens, closes, shows
// or hides on its bank's tab. The decisions are the tables of ModalidadeServicos; the page
// set-up asks them for the row's bank and code and sets what they say.
#include "module/forms/BarrasFerramentas.h"
#include "module/payables/modality/ModalidadeServicos.h"
#include "module/payables/modality/U_TituloPagarModalidade.h"
#include "module/payables/modality/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "platform/db/dataset/Field.h"
#include "platform/sys/Text.h"

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

void TF_Titulo_Pagar_Detalhe_Modalidade::LinhasServico(ui::table::Table& t, const std::string& pagina)
{
    using namespace ui::table;
    LinhasListadas(t, pagina);
    for (const EscolhaServico* e : EscolhasDaPagina(pagina)) {
        std::string pai = pagina;
        if (e->Painel) {
            t.push_back({NewByName<ui::TPanel>(forms::PainelSemBorda), e->Painel, pagina, "", "", Line()});
            pai = e->Painel;
        }
        t.push_back({NewByName<ui::TDBRadioGroup>([e](ui::TDBRadioGroup& r) {
                         r.SetItems(TitulosServico(*e));
                         r.SetValues(ValoresServico(*e));
                         r.SetColumns(e->Colunas);
                         r.SetDataField(e->Coluna);
                     }),
                     e->Nome, pai, e->Titulo, "", Line()});
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AjustaServicos()
{
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    if (!q.Active())
        return;
    const db::Field& b = q.FieldByName("CODIGO_BANCO_MODALIDADE");
    if (b.IsNull() || sys::trim(b.AsString()).empty())
        return;
    const bool semFavorecido = modalidades_.Titulo().FieldByName("CODIGO_FAVORECIDO").AsFloat() <= 0;
    for (const EstadoDaForma& e : EstadosDaForma(static_cast<int>(b.AsFloat()), LeiautePagFor == kLeiauteCnab240,
                                                 q.FieldByName("MODALIDADE_PAGAMENTO").AsString())) {
        auto* c = FindComponent<ui::TControl>(e.Controle);
        if (!c)
            continue;
        const bool v = e.Valor && (!e.SemFavorecido || semFavorecido);
        switch (e.Estado) {
        case EstadoServico::Habilitado:
            if (e.Item < 0)
                c->SetEnabled(v);
            else if (auto* r = dynamic_cast<ui::TRadioGroup*>(c); r && e.Item < r->ItemCount())
                r->SetItemEnabled(e.Item, v);
            break;
        case EstadoServico::Visivel:
            c->SetVisible(v);
            break;
        case EstadoServico::SomenteLeitura:
            if (auto* r = dynamic_cast<ui::TDBRadioGroup*>(c))
                r->SetReadOnly(v);
            break;
        }
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::bancoDoCreditoListado(PaginaControles& p)
{
    // The page set-up looks the payee's bank up as the edit's exit does, but leaves the focus
    // where it is and goes on past a bank the registry lacks.
    if (p.BancoFornecedor && modalidades_.Q_Titulo_Modalidade.FieldByName("CODIGO_BANCO_FORNECEDOR").AsFloat() > 0)
        nomeBancoListado();
}

} // namespace zepta::payables
