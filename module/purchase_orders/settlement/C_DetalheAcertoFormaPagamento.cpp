#include "module/purchase_orders/settlement/C_DetalheAcertoFormaPagamento.h"

#include "module/forms/BarrasFerramentas.h"
#include "platform/ui/ControlTable.h"

namespace zepta::purchase_orders {

namespace ui = platform::ui;

TCF_DetalheAcertoFormaPagamento::TCF_DetalheAcertoFormaPagamento(ui::Component* owner)
    : forms::TF_DetailGrid5(owner)
{
    SetName("CF_DetalheAcertoFormaPagamento");
    SetCaption("Itens do Acerto Forma de Pagamento");
    using namespace ui::table;
    Build(*this,
          {
              {Existing(), "Panel_ToolBar", "", "", "", Line()},
              {Group(), "Corpo", "", "", "", Fill(), {}, Lines()},
              {New(Label1), "Label1", "Corpo", "Forma Pagamento", "", ui::table::Caption()},
              {Group(), "grpForma", "Corpo", "", "", Editor()},
              {New(DBEdit1, forms::Campo("CODIGO_FORMA_PAGAMENTO")), "DBEdit1", "grpForma", "", "", Beside(8)},
              {New(SpeedButton12, forms::BotaoLupa), "SpeedButton12", "grpForma", "", "Pesquisa Formas de Pagamento",
               Beside()},
              {New(DBText1, forms::TextoDe("Forma Pagamento")), "DBText1", "grpForma", "", "", Beside(30)},
              {New(Label2), "Label2", "Corpo", "Vencimento", "", ui::table::Caption()},
              {New(DBDateEdit1, forms::Campo("DATA")), "DBDateEdit1", "Corpo", "", "", Editor(14)},
              {New(Label3), "Label3", "Corpo", "Espécie Título", "", ui::table::Caption()},
              {New(DBLookupComboBox1,
                   [](ui::TDBLookupComboBox& c) {
                       c.SetDataField("SEQUENCIAL_ESPECIE_TITULO");
                       c.SetKeyField("SEQUENCIAL_ESPECIE_TITULO");
                       c.SetListField("CODIGO_ESPECIE");
                   }),
               "DBLookupComboBox1", "Corpo", "", "", Editor(14)},
              {New(Label4), "Label4", "Corpo", "Porcentagem", "", ui::table::Caption()},
              {Group(), "grpPorcentagem", "Corpo", "", "", Editor()},
              {New(DBEdit3, forms::Campo("PERCENTAGEM")), "DBEdit3", "grpPorcentagem", "", "", Beside(10)},
              {New(Label5), "Label5", "grpPorcentagem", "%", "", Beside()},
              {New(Label6), "Label6", "Corpo", "Valor", "", ui::table::Caption()},
              {New(DBEdit4, forms::Campo("VALOR")), "DBEdit4", "Corpo", "", "", Editor(14)},
              {New(lblEmpenho), "lblEmpenho", "Corpo", "Empenho", "", ui::table::Caption()},
              {Group(), "grpEmpenho", "Corpo", "", "", Editor()},
              {New(DBEdit2, forms::Campo("CODIGO_EMPENHO")), "DBEdit2", "grpEmpenho", "", "", Beside(12)},
              {New(SpeedButton1, forms::BotaoLupa), "SpeedButton1", "grpEmpenho", "", "Pesquisa Empenhos", Beside()},
              {New(DBText2, forms::TextoDe("Empenho")), "DBText2", "grpEmpenho", "", "", Beside(30)},
          },
          Flush());
    FirstTabField = DBEdit1;
}

} // namespace zepta::purchase_orders
