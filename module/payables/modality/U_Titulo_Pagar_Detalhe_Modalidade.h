#pragma once
// The payment-modality screen: one modality row of a payable title, edited on the tab of its
// modality bank (one tab per bank, two for Bradesco by its layout), with a page per form of
// payment. The title detail's modality rows (TModalidadesTitulo) make it once and open it for a
// new row, an alteration or a deletion; its save runs the rows' before-post rules.
#include "module/forms/C_DetailGrid2.h"
#include "module/payables/modality/ModalidadeLeiaute.h"
#include "module/payables/modality/ModalidadePaginas.h"
#include "module/payables/modality/ModalidadePaginasFormas.h"
#include "module/payables/modality/ModalidadePaginasListadas.h"
#include "module/payables/modality/ModalidadeTributos.h"
#include "module/payables/banks/U_CodigoBarrasBoleto.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/MemoryDataSet.h"
#include "platform/db/dataset/Query.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/DBGrid.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::sys {
class SerialPort;
}
namespace platform::ui::table {
struct Row;
}

namespace zepta::payables {

class TModalidadesTitulo;

class TF_Titulo_Pagar_Detalhe_Modalidade : public forms::TF_DetailGrid2 {
public:
    ZEPTA_UI_CLASS(TF_Titulo_Pagar_Detalhe_Modalidade, forms::TF_DetailGrid2)
    TF_Titulo_Pagar_Detalhe_Modalidade(platform::ui::Component* owner, TModalidadesTitulo& modalidades);
    ~TF_Titulo_Pagar_Detalhe_Modalidade() override;

    platform::ui::TSpeedButton* B_AtualizaFornecedor;
    platform::ui::TSpeedButton* B_Leitor;
    platform::ui::TPanel* pnlBanco;
    platform::ui::TLabel* lblBanco;
    platform::ui::TDBEdit* DBEdit2;
    platform::ui::TSpeedButton* SpeedButton6;
    platform::ui::TDBText* dbtBanco;
    platform::ui::TSpeedButton* SpeedButton7;
    platform::ui::TLabel* lblValor;
    platform::ui::TDBEdit* dbeValor;
    platform::ui::TPageControl* PageControl1;

    // The controls of one bank tab, in the order of AbasBanco().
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
    std::vector<AbaControles> Abas;
    // The tab of a bank by its name (TabBrasil, TabItau ...).
    platform::ui::TTabSheet* Aba(const std::string& nome) const;

    // The layout grid of the boleto pages and the reader's port.
    platform::db::MemoryDataSet Q_Grid;
    platform::db::DataSource DS_Grid;
    platform::db::Query Q_ParametroPerifericos;
    platform::db::Query Q_EmpresaLocal;
    // The forms of payment, purposes, service-type complements and TED purposes the database
    // lists for the banks 41, 422, 637 and 756.
    platform::db::Query Q_ModalidadePagFor, Q_FinalidadeDocPagto, Q_CompTipoServicoPagto, Q_FinalidadeTedPagto;
    platform::db::DataSource DS_ModalidadePagFor;
    std::unique_ptr<platform::sys::SerialPort> ComPortLeitor;
    // Cuts what the reader sends into CR LF packets; the timer takes them on this thread.
    platform::sys::PacketSplitter ComDataPacketLeitor {"\r\n"};
    platform::ui::TTimer* TimerLeitor;
    // The port settings in use: the workstation's parameters, or what "&Leitor" chose since.
    ParametroLeitor ParametroAtualLeitor;
    // Which paths name a serial device.
    std::function<bool(const std::string&)> AceitaDispositivoLeitor = DispositivoSerial;

    // The layout name of the modality bank ("CNAB 240" selects the newer Bradesco tab).
    std::string LeiautePagFor;
    std::string UltimoBancoFornecedor;
    std::string UltimaFormaLancamento;

    void MostraTabBanco();
    void MostraFormaLancamento();
    void ConfiguraPortaLeitor();
    // A packet from the reader, put into the code edit of the slip the row shows.
    void ComDataPacketLeitorPacket(platform::ui::Component* Sender, const std::string& Str);
    void B_LeitorClick(platform::ui::Component* Sender);
    void TimerLeitorTimer(platform::ui::Component* Sender);
    // The lamps follow the port's state.
    void ComLedChange(bool Ligado);
    void AtualizaListasBanco();
    // The layout choices and the smaller entry rules of the pages
    // (U_Titulo_Pagar_Detalhe_Modalidade_Leiaute.cpp): "B" bar code, any other letter the blocks.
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
    void FinalidadeHsbcExit(platform::ui::Component* Sender);
    void WimbelDBDateTimeEdit4Exit(platform::ui::Component* Sender);
    void WimbelRadioGroup2Exit(platform::ui::Component* Sender);

    void FormShow(platform::ui::Component* Sender) override;
    void FormClose(platform::ui::Component* Sender, platform::ui::CloseAction& Action) override;
    void Grava() override;
    void B_GravaClick(platform::ui::Component* Sender) override;
    void B_AtualizaFornecedorClick(platform::ui::Component* Sender);
    void SpeedButton6Click(platform::ui::Component* Sender);
    void SpeedButton7Click(platform::ui::Component* Sender);
    void DBEdit2Exit(platform::ui::Component* Sender);
    void PageControl1Change(platform::ui::Component* Sender);
    void FormaLancamentoChange(platform::ui::Component* Sender);
    void FormaListadaChange(platform::ui::Component* Sender);
    void TipoLeiauteClick(platform::ui::Component* Sender);
    void CodigoBarrasExit(platform::ui::Component* Sender);
    void CodigoArrecadacaoExit(platform::ui::Component* Sender);
    void ChavePixKeyPress(platform::ui::Component* Sender, char32_t& Key);
    void ChavePixExit(platform::ui::Component* Sender);
    void TipoChavePixClick(platform::ui::Component* Sender);
    // Banrisul's key type chosen: its maximum length, then the payee account locked or opened.
    void ckb_Banrisul_tipo_chave_pixClick(platform::ui::Component* Sender);
    // The payee-bank edit of a page left: the bank's name, and on a bank slip its bar-code type.
    void BancoFornecedorExit(platform::ui::Component* Sender);
    void TipoCodBarExit(platform::ui::Component* Sender);
    void PesquisaBancoClick(platform::ui::Component* Sender);
    void PesquisaTipoCodBarClick(platform::ui::Component* Sender);
    void dbeFilialCitiBankExit(platform::ui::Component* Sender);
    void psqFilialCitiBankClick(platform::ui::Component* Sender);
    void CodigoBarrasKeyDown(platform::ui::Component* Sender, platform::ui::Key& Key, platform::ui::ShiftState Shift);

    // The PagFor DOC purposes and account types, the DDA page's account and document types and
    // its extra panel, the HSBC credit page's account type and the boleto grids' value edits
    // (U_Titulo_Pagar_Detalhe_Modalidade_Leiaute.cpp).
    platform::db::DataSource DS_Titulo; // the title's own FINALIDADE_DOC, for WimbelRadioGroup4
    void WimbelRadioGroup2Click(platform::ui::Component* Sender);
    void WimbelRadioGroup3Exit(platform::ui::Component* Sender);
    void cxDBRadioGroup10Exit(platform::ui::Component* Sender);
    // The DDA page's payee bank (its edit and search): the bank's name, then the extra panel.
    void DBEdit115Exit(platform::ui::Component* Sender);
    void SpeedButton4Click(platform::ui::Component* Sender);
    // A boleto grid's value edit left: the value into the row's column of the grid's current row.
    void CampoBoletoExit(platform::ui::Component* Sender);

    // Service types (ModalidadeServicosTela.cpp): the service-type and purpose choices of a page,
    // and the controls and items the row's form of payment opens or shows on its bank's tab.
    void LinhasServico(platform::ui::table::Table& t, const std::string& pagina);
    void AjustaServicos();

    // Tax guides (ModalidadeTributosTela.cpp): the controls of the tax and vehicle pages and of
    // the FGTS boxes, their panels per form of payment, the payment-code lookups, the Unibanco
    // social-security searches and the FGTS boxes.
    platform::db::DataSource DS_FinalidadeDocPagto;
    // The fixed tax service types of the bank whose tab shows.
    platform::db::Query Q_TipoServicoTributo;
    platform::db::DataSource DS_TipoServicoTributo;
    // The social-security code list of the Unibanco tab, as the search dialog's statement.
    const std::string SQL_CodigosGps = SqlCodigosGps();
    void LinhasTributo(platform::ui::table::Table& t, const AbaBanco& a, const PaginaBanco& p);
    void AjustaPaineisTributo();
    void CodigoPagamentoExit(platform::ui::Component* Sender);
    void CodigoPagamentoClick(platform::ui::Component* Sender);
    void CodigoPagamentoKeyDown(platform::ui::Component* Sender, platform::ui::Key& Key,
                                platform::ui::ShiftState Shift);
    void dbtCodigoPagamentoItauExit(platform::ui::Component* Sender) { CodigoPagamentoExit(Sender); }
    void dbtCodigoPagamentoBradescoExit(platform::ui::Component* Sender) { CodigoPagamentoExit(Sender); }
    void edtBanrisulTributoCodPagamentoExit(platform::ui::Component* Sender) { CodigoPagamentoExit(Sender); }
    void edtSofisaTributoCodPagamentoExit(platform::ui::Component* Sender) { CodigoPagamentoExit(Sender); }
    void Edt_CodigoPagamentoSicoobExit(platform::ui::Component* Sender) { CodigoPagamentoExit(Sender); }
    void DBEdit11Exit(platform::ui::Component* Sender) { CodigoPagamentoExit(Sender); }
    void psqCodigoPagamentoItauClick(platform::ui::Component* Sender) { CodigoPagamentoClick(Sender); }
    void psqCodigoPagamentoBradescoClick(platform::ui::Component* Sender) { CodigoPagamentoClick(Sender); }
    void btnBanrisulTributoCodPagamentoClick(platform::ui::Component* Sender) { CodigoPagamentoClick(Sender); }
    void btnSofisaTributoCodPagamentoClick(platform::ui::Component* Sender) { CodigoPagamentoClick(Sender); }
    void SpBCodigoPagamentoSicoobClick(platform::ui::Component* Sender) { CodigoPagamentoClick(Sender); }
    void SpeedButton9Click(platform::ui::Component* Sender) { CodigoPagamentoClick(Sender); }
    void psqCodPagGPSUnbClick(platform::ui::Component* Sender);
    void psqTipoDocUnbClick(platform::ui::Component* Sender);
    void dbeCodReceitaUnbKeyDown(platform::ui::Component* Sender, platform::ui::Key& Key,
                                 platform::ui::ShiftState Shift);
    void dbeTipoDocUnbKeyDown(platform::ui::Component* Sender, platform::ui::Key& Key, platform::ui::ShiftState Shift);
    void CaixaFgtsChange(platform::ui::Component* Sender);
    void ckPagFGTSRealPropertiesChange(platform::ui::Component* Sender) { CaixaFgtsChange(Sender); }
    void cxDBCheckBox1PropertiesChange(platform::ui::Component* Sender) { CaixaFgtsChange(Sender); }
    void CkBPgtoFGTSSicoobPropertiesChange(platform::ui::Component* Sender) { CaixaFgtsChange(Sender); }
    void pesquisaCodigosGps(const char* edicao, int coluna, const char* campo);

    // The older Bradesco list's and the HSBC list's effects around the page
    // (U_Titulo_Pagar_Detalhe_Modalidade_Listas.cpp): after a choice in the list, or as the tab is
    // shown (then nothing is written to a stored row).
    void AjustaEfeitosListaFixa(bool Escolha);
    // A balance-enquiry time left: refused, and the focus kept, unless empty or a time of day.
    void HoraConsultaSaldoExit(platform::ui::Component* Sender);
    // Panels some banks add (ModalidadePaineisTela.cpp): Santander's observation on its tab, Itaú's
    // payer and drawer on its boleto page; the Banco do Brasil list's values for the chosen item
    // (nothing unless the modality bank is 1).
    void LinhasObservacao(platform::ui::table::Table& t, const AbaBanco& a);
    void LinhasPaineis(platform::ui::table::Table& t, const std::string& pagina);
    void AplicaFormaLancamentoBB();
    // The pages of the banks whose forms the database lists (ModalidadePaginasListadasTela.cpp):
    // their clearing-house, document-type and occurrence choices and the service-type,
    // complement and TED-purpose lookups over the bank's lists.
    platform::db::DataSource DS_CompTipoServicoPagto, DS_FinalidadeTedPagto;
    void LinhasListadas(platform::ui::table::Table& t, const std::string& pagina);

    TModalidadesTitulo& Modalidades() { return modalidades_; }

private:
    void criaControles();
    // The rows of the layout choices: a bills page's and a credit page's in their place, the
    // buttons and bindings of the other pages after every page.
    void linhasContas(std::vector<platform::ui::table::Row>& t, const std::string& pagina, bool blocos);
    void linhasCredito(std::vector<platform::ui::table::Row>& t, const std::string& pagina);
    void linhasLeiaute(std::vector<platform::ui::table::Row>& t);
    // The rows of the PagFor DOC purposes and account types and the HSBC account type (at the end
    // of a credit page's rows), of the DDA page (at its top) and of the grids' value edits.
    void linhasFinalidadeConta(std::vector<platform::ui::table::Row>& t, const std::string& pagina);
    void linhasDda(std::vector<platform::ui::table::Row>& t, const std::string& pagina);
    // The older Bradesco credit page's instruction, document type and balance time.
    void linhasListaFixa(std::vector<platform::ui::table::Row>& t, const std::string& pagina);
    void linhasValorGrade(std::vector<platform::ui::table::Row>& t);
    // The purposes and the DDA panel as the page set-up shows them.
    void finalidadeDdaAoMostrar();
    void mostraPainelDda();
    // The bills page's layout as the page set-up shows it.
    void leiauteContasAoMostrar();
    AbaControles* abaVisivel();
    void mostraPagina(AbaControles& a, std::size_t pagina, bool soEla,
                      std::optional<std::size_t> intocada = std::nullopt);
    // Santander's tab made the active one and its page captioned by the form chosen.
    void paginaSantander(AbaControles& a, std::size_t pagina);
    // Show steps: the older Bradesco credit page's payee bank, the layout choices on the bar code.
    void bancoBradescoAoMostrar();
    void leiautesAoMostrar();
    void mostraFormaListada(AbaControles& a, int banco, const std::string& codigo);
    // What a listed bank's page and new-row routines say about its choices, lookups and labels.
    void paginaListadaMostrada(AbaControles& a, int banco, const PaginaListada& p);
    void novaLinhaListadaAplicada(AbaControles& a, int banco, const NovaLinhaListada& n);
    void valoresFavorecido();
    void bloqueiaFavorecido();
    void restauraBancoFavorecido();
    void contaPadraoDoFornecedor(platform::db::Query& q, const platform::db::Variant& fornecedor);
    // An empty payee person type takes the supplier's.
    void tipoPessoaDoFornecedor(platform::db::Query& q, const platform::db::Variant& fornecedor);
    void conferePix(platform::ui::TDBRadioGroup& tipo);
    void conferePixBradesco();
    // The bank tab (its position) and page of a boleto page's control.
    std::pair<std::size_t, PaginaControles*> paginaDoBoleto(platform::ui::Component* controle);
    // A boleto page's code edit: its page, the bank's member, the layout chosen and whether the
    // row's form of payment has its code checked.
    struct EntradaBoleto {
        PaginaControles* Pagina = nullptr;
        const MembroBoleto* Membro = nullptr;
        TipoLeiauteBoleto Tipo = CodigoBarra;
        bool Confere = false;
    };
    EntradaBoleto entradaBoleto(platform::ui::Component* Sender);
    [[noreturn]] void recusaCodigo(PaginaControles& p, const std::string& msg, const char* titulo = nullptr);
    // A listed bank's credit page: its payee bank looked up when the row has one. The name of a
    // bank the registry lacks is emptied with the message; false then.
    void bancoDoCreditoListado(PaginaControles& p);
    bool nomeBancoListado();
    platform::db::Variant bancoDoFavorecido();
    void nomeBancoCredito();
    // The page (and its tab's position) one of whose controls is `controle`.
    std::pair<std::size_t, PaginaControles*> paginaDe(platform::ui::Component* controle);
    std::string nomeDoBanco(const platform::db::Variant& banco, bool erros);
    void abrePortaLeitor(const ParametroLeitor& p);
    void aplicaEscritas(const std::vector<EscritaForma>& escritas);
    std::map<std::string, std::string> valoresDaLinha() const;
    TModalidadesTitulo& modalidades_;
    // The row as the show steps left it: closing with nothing else changed asks nothing.
    std::map<std::string, std::string> aoMostrar_;
    // While the screen shows, its page set-up runs twice: a payee bank the registry lacks is said once.
    bool mostrando_ = false;
    bool bancoListadoDito_ = false;
};

extern TF_Titulo_Pagar_Detalhe_Modalidade* F_Titulo_Pagar_Detalhe_Modalidade;

// A choice of `coluna` with the items of a list, in `colunas` columns; `fonte` binds it to another
// dataset than the row's, `inicio` sets it up further.
platform::ui::table::Kind escolhaLeiaute(const std::vector<ItemFinalidade>& itens, const char* coluna, int colunas,
                                         platform::db::DataSource* fonte = nullptr,
                                         std::function<void(platform::ui::TDBRadioGroup&)> inicio = {});

// The bank's default bar-code type (CODIGO_BARRA_PADRAO 1), 0 when it has none.
int TipoCodBarPadrao(const platform::db::Variant& Banco);

// The screen on a row of bank `banco` (kept in the dataset only) of a title being typed in the
// demo database, ready to be shown (the layout name "CNAB 240" for the newer Bradesco tab).
platform::ui::TForm* TituloPagarModalidadeDemonstracao(platform::ui::Component* owner, int banco,
                                                       const std::string& leiaute = "");

} // namespace zepta::payables
