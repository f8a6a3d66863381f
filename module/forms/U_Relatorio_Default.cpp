/*
 * Builds the older base page by giving MontaPaginaBase its own title font, footer height and line
 * names, then keeps the elements returned.
 */
#include "module/forms/U_Relatorio_Default.h"
#include "module/forms/U_NomeForm.h"
#include "module/forms/U_SaidaRelatorio.h"

namespace zepta::forms {

namespace ui = platform::ui;

TF_Relatorio_Default::TF_Relatorio_Default(ui::Component* owner)
    : ui::TForm(owner)
{
    SetName(NomeLivre(owner, "F_Relatorio_Default"));
    const PaginaBase p = MontaPaginaBase(QuickRep1, "Tahoma", 34, "Zepta - Compra de Gado", "QRShape1", "QRShape2");
    TomaPagina(p);
    // TomaPagina leaves out the two lines, so they are kept here.
    QRShape1 = p.linhaCabecalho;
    QRShape2 = p.linhaRodape;
    QuickRep1.title = "";
    QuickRep1.printWhenEmpty = false;
}

} // namespace zepta::forms
