#include "module/payables/titles/TituloPagarAdiantamento.h"

#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/payables/titles/U_Titulo_Pagar.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"

#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <utility>

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;

std::optional<double> CriaTituloAdiantamento(ui::Component* owner, const DadosTituloAdiantamento& dados)
{
    return ComDialogo<TF_Titulo_Pagar>(owner, [&](TF_Titulo_Pagar& lista) -> std::optional<double> {
        lista.Q_Empresa.Open();
        lista.AbreVazio();
        lista.titulo = 1;
        db::Query& t = lista.Q_TituloPagar;
        t.Insert();
        t.FieldByName("CODIGO_EMPRESA").SetValue(dados.Empresa);
        t.FieldByName("CODIGO_EMPRESA_LOCAL").SetValue(dados.EmpresaLocal);
        if (dados.Fornecedor != 0) {
            // The supplier's name, person type and document, as the title's dataset reads them for a
            // stored title: the title's modality rows take the payee's type and document from them.
            t.FieldByName("CODIGO_FORNECEDOR").SetAsFloat(dados.Fornecedor);
            for (const auto& [campo, coluna] :
                 {std::pair {"RAZAO_SOCIAL_FORNECEDOR", "RAZAO_SOCIAL"}, std::pair {"CGC_FORNECEDOR", "CGC"},
                  std::pair {"TIPO_PESSOA_FORNECEDOR", "TIPO_PESSOA"}})
                t.FieldByName(campo).SetValue(
                    BuscaCampo("ZEPTA_MAT.FORNECEDOR", coluna, "CODIGO_FORNECEDOR", Variant(dados.Fornecedor)));
        }
        t.FieldByName("DATA_EMISSAO").SetAsDateTime(DataHoraServidor());
        t.FieldByName("DATA_VENCIMENTO_ORIGINAL").SetValue(dados.DataPagamento);
        t.FieldByName("DATA_VENCIMENTO").SetValue(dados.DataPagamento);
        t.FieldByName("CODIGO_INDICE").SetAsInteger(1);
        t.FieldByName("ORIGEM").SetAsString("A");
        t.FieldByName("VALOR").SetValue(dados.Valor);
        t.FieldByName("NUMERO_TITULO").SetAsString(dados.Numero);
        t.FieldByName("NUMERO_TITULO_BANCO").SetAsString(".");
        t.FieldByName("CODIGO_EMPENHO").SetAsString(std::to_string(static_cast<long long>(dados.Empenho)));
        t.FieldByName("SEQUENCIAL_ESPECIE_TITULO").SetValue(dados.Especie);
        t.FieldByName("COMPRA_GADO_APROVADA").SetAsInteger(dados.OrdemAprovada ? 0 : 1);
        t.FieldByName("DESCRICAO_ESPECIE_TITULO")
            .SetValue(BuscaCampo("ZEPTA_FIN.ESPECIE_TITULO", "DESCRICAO", "SEQUENCIAL_ESPECIE_TITULO", dados.Especie));
        t.FieldByName("CODIGO_ESPECIE")
            .SetValue(
                BuscaCampo("ZEPTA_FIN.ESPECIE_TITULO", "CODIGO_ESPECIE", "SEQUENCIAL_ESPECIE_TITULO", dados.Especie));
        TF_Titulo_Pagar_Detalhe& d = lista.Detalhe();
        // The value comes set, not typed: what its edit's exit derives from it is derived here.
        d.Documento.ValoresDoTituloNovo();
        d.TravaParaAdiantamento(true);
        d.ShowModal();
        // Only the title stored for this advance counts, never the dataset's current row.
        return lista.TituloGravado();
    });
}

void AbreTituloAdiantamento(ui::Component* owner, double chave)
{
    ComDialogo<TF_Titulo_Pagar>(owner, [&](TF_Titulo_Pagar& lista) {
        lista.Q_Empresa.Open();
        lista.AbreTitulo(chave);
        if (lista.Q_TituloPagar.IsEmpty()) {
            ui::MessageDlg("Usuário não possui direitos para alterar este vencimento !", ui::MsgDlgType::Information,
                           ui::mbOK);
            return false;
        }
        lista.Detalhe().TravaParaAdiantamento(false);
        lista.B_Altera->Click();
        return true;
    });
}

} // namespace zepta::payables
