#include "module/payables/titles/TituloPagarModalidades.h"

#include "module/payables/modality/U_TituloPagarModalidade.h"
#include "module/payables/modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "module/payables/titles/U_Titulo_Pagar.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"

#include "platform/db/dataset/Field.h"

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;

ui::TForm* TituloPagarModalidadeDemonstracao(ui::Component* owner, int banco, const std::string& leiaute)
{
    auto* lista = ui::TForm::Create<TF_Titulo_Pagar>(owner);
    lista->AbreVazio();
    db::Query& titulo = lista->Q_TituloPagar;
    titulo.Insert();
    titulo.FieldByName("CODIGO_FORNECEDOR").SetAsInteger(1001);
    titulo.FieldByName("RAZAO_SOCIAL_FORNECEDOR").SetAsString("João da Silva Pecuária");
    titulo.FieldByName("VALOR").SetAsFloat(1500);
    auto& m = lista->Detalhe().Modalidades.Linhas();
    db::Query& q = m.Q_Titulo_Modalidade;
    // The rows of the title being typed, in the dataset only: nothing is stored.
    const auto abertura = q.AfterOpen;
    q.AfterOpen = nullptr;
    m.Reabre();
    q.AfterOpen = abertura;
    auto& tela = m.Tela();
    q.Append();
    q.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsInteger(banco);
    q.FieldByName("LEIAUTE_PAGFOR").SetAsString(leiaute);
    q.FieldByName("RAZAO_SOCIAL_FAVORECIDO").SetAsString("João da Silva Pecuária");
    q.FieldByName("CNPJ_CPF_FAVORECIDO").SetAsString("12345678909");
    q.FieldByName("TIPO_PESSOA_FAVORECIDO").SetAsString("F");
    const auto regras = q.BeforePost;
    q.BeforePost = nullptr;
    q.Post();
    q.BeforePost = regras;
    q.CommitUpdates();
    return &tela;
}

} // namespace zepta::payables
