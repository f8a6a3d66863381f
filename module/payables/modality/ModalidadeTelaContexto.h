#pragma once
// What the modality screen's tab and panel objects need of the screen: its controls (made by the
// screen's one table, found by name), the controls of each bank tab, the modality rows on the row
// shown, the title the rows belong to, the layout name of the modality bank and the screen's page
// set-up. The screen makes one and hands it to each object.
#include "module/payables/modality/ModalidadePaginas.h"
#include "module/payables/modality/ModalidadePaginasFormas.h"

#include "platform/ui/ControlTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/DBGrid.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::db {
class DataSource;
class MemoryDataSet;
class Query;
} // namespace platform::db

namespace zepta::payables {

// The controls of one page of a bank tab, in the order of the tab's pages (AbasBanco()).
struct PaginaControles {
    platform::ui::TTabSheet* Pagina = nullptr;
    TipoPagina Tipo = TipoPagina::Credito;
    std::vector<platform::ui::TControl*> Campos;
    // The payee's bank (account credit: the credit's bank; bank slip: the slip's issuer) and,
    // on a bank-slip page, its bar-code type, each with its search and label.
    platform::ui::TDBEdit* BancoFornecedor = nullptr;
    platform::ui::TSpeedButton* PesquisaBanco = nullptr;
    platform::ui::TLabel* RotuloBanco = nullptr;
    platform::ui::TDBEdit* TipoCodBar = nullptr;
    platform::ui::TSpeedButton* PesquisaTipoCodBar = nullptr;
    platform::ui::TLabel* RotuloTipoCodBar = nullptr;
    platform::ui::TSpeedButton* CadastraBanco = nullptr;
    platform::ui::TEdit* CodigoBarras = nullptr;
    platform::ui::TRadioGroup* TipoLeiaute = nullptr; // bar code or typeable line
    platform::ui::TLabel* RotuloCodigo = nullptr;
    platform::ui::TDBGrid* Grade = nullptr;
    // The reader's lamp and its status text (slip pages the reader fills).
    platform::ui::TLabel* Lampada = nullptr;
    platform::ui::TLabel* RotuloLeitor = nullptr;
};

// The controls of one bank tab.
struct AbaControles {
    platform::ui::TTabSheet* Aba = nullptr;
    platform::ui::TLabel* RotuloForma = nullptr;
    platform::ui::TDBComboBox* FormaLancamento = nullptr; // a fixed list
    platform::ui::TDBLookupComboBox* FormaListada = nullptr; // or the forms the database lists
    platform::ui::TPanel* Favorecido = nullptr;
    platform::ui::TPanel* DadosFavorecido = nullptr;
    std::vector<platform::ui::TControl*> CamposFavorecido;
    platform::ui::TPageControl* Paginas = nullptr;
    std::vector<PaginaControles> Lista;
};

struct ContextoTelaModalidade {
    // The screen: it owns every control its table made.
    platform::ui::TForm& Tela;
    // The modality rows, on the row the screen shows.
    platform::db::Query& Linhas;
    // The title the rows belong to.
    std::function<platform::db::Query&()> Titulo;
    // The bank tabs' controls, in the order of AbasBanco().
    std::vector<AbaControles>& Abas;
    // The purposes of a document the database lists for the modality bank.
    platform::db::DataSource& FinalidadesDoc;
    // The title's own row, for the choices bound to it.
    platform::db::DataSource& FonteTitulo;
    // The slip pages' field grid (the layout's pieces of the row's code) and its source.
    platform::db::MemoryDataSet& Grade;
    platform::db::DataSource& FonteGrade;
    // The layout name of the modality bank ("CNAB 240" selects the newer Bradesco tab).
    const std::string& LeiautePagFor;
    // The payee bank the row had when last looked at (the older Bradesco list compares it).
    std::string& UltimoBancoFornecedor;
    // The screen's page set-up for the row's form of payment.
    std::function<void()> MostraFormaLancamento;
    // The payee-bank edit of a page left (its name, and on a slip its bar-code type).
    std::function<void(platform::ui::Component*)> BancoFornecedorExit;
    // The payee-bank search of a page, a bills page's code left, Banrisul's PIX key type chosen.
    std::function<void(platform::ui::Component*)> PesquisaBancoClick;
    std::function<void(platform::ui::Component*)> CodigoArrecadacaoExit;
    std::function<void(platform::ui::Component*)> TipoChavePixBanrisul;
    // Page `pagina` of a bank tab shown (alone, when `soEla`).
    std::function<void(AbaControles&, std::size_t pagina, bool soEla)> MostraPagina;
    // A listed bank's credit page: the payee bank's name looked up; false when the registry lacks it.
    std::function<bool()> NomeBancoListado;
    // The older Bradesco credit page's rows and its balance time left.
    std::function<void(platform::ui::table::Table&, const std::string&)> LinhasListaFixa;
    std::function<void(platform::ui::Component*)> HoraConsultaSaldoExit;

    // A control of the screen by its name, nullptr when the screen has none of that class.
    template <class T> T* Controle(std::string_view nome) const { return Tela.FindComponent<T>(nome); }
    // The tab of a bank by its name (TabBrasil, TabItau ...) and the tab that shows.
    platform::ui::TTabSheet* Aba(const std::string& nome) const { return Controle<platform::ui::TTabSheet>(nome); }
    AbaControles* AbaVisivel() const;
    // What a form of payment writes into a row in edit (the supplier's columns read for it).
    void AplicaEscritas(const std::vector<EscritaForma>& escritas) const;
};

} // namespace zepta::payables
