#include "module/payables/titles/TituloPagarDemonstracoes.h"

#include "module/payables/titles/U_GerarParcelasContasPagar.h"
#include "module/payables/titles/U_Titulo_Pagar.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe_Anexos.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe_Custo.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe_Ocorrencia.h"

namespace zepta::payables {

namespace ui = platform::ui;

namespace {

// The detail of a list opened over its empty selection, the list owned by `owner`.
TF_Titulo_Pagar_Detalhe& detalheVazio(ui::Component* owner)
{
    auto* lista = ui::TForm::Create<TF_Titulo_Pagar>(owner);
    lista->Q_Empresa.Open();
    lista->AbreVazio();
    return lista->Detalhe();
}

} // namespace

ui::TForm* TituloPagarDetalheDemonstracao(ui::Component* owner)
{
    auto& detalhe = detalheVazio(owner);
    detalhe.AtivaOuDesativa = true;
    return &detalhe;
}

ui::TForm* AnexoTituloDemonstracao(ui::Component* owner)
{
    auto& detalhe = detalheVazio(owner);
    detalhe.Anexos.ReabreAnexos();
    auto* dialogo = ui::TForm::Create<TF_Titulo_Pagar_Detalhe_Anexos>(owner, &detalhe.Anexos.DS_TituloPagarAnexos);
    dialogo->MainTable = &detalhe.Anexos.Q_TituloPagarAnexos;
    return dialogo;
}

ui::TForm* CustoTituloDemonstracao(ui::Component* owner)
{
    auto& detalhe = detalheVazio(owner);
    detalhe.Custos.ReabreCustos();
    auto* dialogo = ui::TForm::Create<TF_Titulo_Pagar_Detalhe_Custo>(owner, detalhe.Custos.ContextoDialogo());
    dialogo->MainTable = &detalhe.Custos.Q_Custo_Titulo_Pagar;
    return dialogo;
}

ui::TForm* OcorrenciaTituloDemonstracao(ui::Component* owner)
{
    auto& detalhe = detalheVazio(owner);
    detalhe.Ocorrencias.ReabreOcorrencias();
    auto* dialogo =
        ui::TForm::Create<TF_Titulo_Pagar_Detalhe_Ocorrencia>(owner, &detalhe.Ocorrencias.DS_HistoricoOcorrencia);
    dialogo->MainTable = &detalhe.Ocorrencias.Q_HistoricoOcorrencia;
    return dialogo;
}

ui::TForm* GerarParcelasDemonstracao(ui::Component* owner)
{
    TF_Titulo_Pagar_Detalhe& detalhe = detalheVazio(owner);
    auto* d = ui::TForm::Create<TF_GerarParcelasContasPagar>(detalhe.Owner(), detalhe.ContextoDasParcelas());
    d->Edit1->SetText("3");
    return d;
}

} // namespace zepta::payables
