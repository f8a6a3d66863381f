#pragma once
// The modality screen's layout choices and smaller entry rules: the bills pages' bar-code edit or
// the four blocks of the typeable line, the clear buttons of every slip page, the Banrisul
// clearing house and PIX panel, the "Cadastrar Bancos" buttons, the lists that take no typing and
// the payee and service-type defaults of the PagFor and HSBC pages. The decisions are the tables
// of ModalidadeLeiaute; the handlers read the row, ask them and write back.
#include "module/payables/modality/ModalidadeLeiaute.h"
#include "module/payables/modality/ModalidadeTelaContexto.h"

#include "platform/ui/ControlTable.h"

#include <functional>
#include <string>
#include <vector>

namespace platform::db {
class DataSource;
}

namespace zepta::payables {

class ModalidadeLeiauteTela {
public:
    explicit ModalidadeLeiauteTela(ContextoTelaModalidade& contexto);

    // The rows of the layout choices: a bills page's and a credit page's in their place, the
    // buttons and bindings of the other pages after every page.
    void linhasContas(platform::ui::table::Table& t, const std::string& pagina, bool blocos);
    void linhasCredito(platform::ui::table::Table& t, const std::string& pagina);
    void linhasLeiaute(platform::ui::table::Table& t);
    // The DDA page's rows (at its top).
    void linhasDda(platform::ui::table::Table& t, const std::string& pagina);
    // The page set-up's steps: the bills page's layout, the purposes and the DDA panel.
    void leiauteContasAoMostrar();

    // "B" bar code, any other letter the blocks.
    void AjustaLayoutContasTributos(const std::string& Layout);
    void TipoLeiauteContasClick(platform::ui::Component* Sender);
    void LinhaDigitavelBlocoExit(platform::ui::Component* Sender);
    void LimpaCodigoContasClick(platform::ui::Component* Sender);
    void LimpaLinhaContasClick(platform::ui::Component* Sender);
    void LimpaCodigoBoletoClick(platform::ui::Component* Sender);
    void CadastraBancoClick(platform::ui::Component* Sender);
    void rgpBanrisulCamaraCompensacaoClick(platform::ui::Component* Sender);
    void FormaLancamentoKeyDown(platform::ui::Component* Sender, platform::ui::Key& Key,
                                platform::ui::ShiftState Shift);
    void FormaLancamentoKeyPress(platform::ui::Component* Sender, char32_t& Key);
    void NomeFavorecidoExit(platform::ui::Component* Sender);
    // The payee's document left: the person type follows it (and HSBC's service type starts).
    void DocumentoFavorecidoExit(platform::ui::Component* Sender);
    void FinalidadeHsbcExit(platform::ui::Component* Sender);
    void WimbelDBDateTimeEdit4Exit(platform::ui::Component* Sender);
    void WimbelRadioGroup2Exit(platform::ui::Component* Sender);
    // The PagFor DOC purposes and account types, the DDA page's account and document types and
    // its extra panel and the boleto grids' value edits.
    void WimbelRadioGroup2Click(platform::ui::Component* Sender);
    void WimbelRadioGroup3Exit(platform::ui::Component* Sender);
    void cxDBRadioGroup10Exit(platform::ui::Component* Sender);
    // The DDA page's payee bank (its edit and search): the bank's name, then the extra panel.
    void DBEdit115Exit(platform::ui::Component* Sender);
    void SpeedButton4Click(platform::ui::Component* Sender);
    // A boleto grid's value edit left: the value into the row's column of the grid's current row.
    void CampoBoletoExit(platform::ui::Component* Sender);

private:
    // The rows of the PagFor DOC purposes and account types and the HSBC account type (at the end
    // of a credit page's rows) and of the grids' value edits.
    void linhasFinalidadeConta(platform::ui::table::Table& t, const std::string& pagina);
    void linhasValorGrade(platform::ui::table::Table& t);
    // The purposes and the DDA panel as the page set-up shows them.
    void finalidadeDdaAoMostrar();
    void mostraPainelDda();
    ContextoTelaModalidade& ctx_;
};

// A choice of `coluna` with the items of a list, in `colunas` columns; `fonte` binds it to another
// dataset than the row's, `inicio` sets it up further.
platform::ui::table::Kind escolhaLeiaute(const std::vector<ItemFinalidade>& itens, const char* coluna, int colunas,
                                         platform::db::DataSource* fonte = nullptr,
                                         std::function<void(platform::ui::TDBRadioGroup&)> inicio = {});

} // namespace zepta::payables
