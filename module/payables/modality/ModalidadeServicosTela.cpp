#include "module/payables/modality/ModalidadeServicosTela.h"

#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_HabilitaControles.h"
#include "platform/sys/Errors.h"
#include "platform/ui/Dialogs.h"

#include "module/forms/BarrasFerramentas.h"
#include "module/payables/modality/ModalidadeServicos.h"

#include "platform/db/dataset/Field.h"
#include "platform/sys/Text.h"

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

void ModalidadeServicosTela::LinhasServico(ui::table::Table& t, const std::string& pagina)
{
    using namespace ui::table;
    listadas_.LinhasListadas(t, pagina);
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

void ModalidadeServicosTela::AjustaServicos()
{
    db::Query& q = ctx_.Linhas;
    if (!q.Active())
        return;
    const db::Field& b = q.FieldByName("CODIGO_BANCO_MODALIDADE");
    if (CampoVazio(b))
        return;
    const bool semFavorecido = ctx_.Titulo().FieldByName("CODIGO_FAVORECIDO").AsFloat() <= 0;
    for (const EstadoDaForma& e : EstadosDaForma(static_cast<int>(b.AsFloat()), ctx_.LeiautePagFor == kLeiauteCnab240,
                                                 q.FieldByName("MODALIDADE_PAGAMENTO").AsString())) {
        auto* c = ctx_.Controle<ui::TControl>(e.Controle);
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

void ModalidadeServicosTela::bancoDoCreditoListado(PaginaControles& p)
{
    // The page set-up looks the payee's bank up as the edit's exit does, but leaves the focus
    // where it is and goes on past a bank the registry lacks.
    if (p.BancoFornecedor && ctx_.Linhas.FieldByName("CODIGO_BANCO_FORNECEDOR").AsFloat() > 0)
        ctx_.NomeBancoListado();
}

ModalidadeServicosTela::ModalidadeServicosTela(ContextoTelaModalidade& contexto,
                                               ModalidadePaginasListadasTela& listadas)
    : ctx_(contexto)
    , listadas_(listadas)
{
}

} // namespace zepta::payables
