#pragma once
// The payment-modality screen: one modality row of a payable title, edited on the tab of its
// modality bank (one tab per bank, two for Bradesco by its layout), with a page per form of
// payment. The title detail's modality rows (TModalidadesTitulo) make it once and open it for a
// new row, an alteration or a deletion; its save runs the rows' before-post rules.
#include "module/forms/C_DetailGrid2.h"
#include "module/payables/banks/U_CodigoBarrasBoleto.h"
#include "module/payables/modality/ModalidadeLeiaute.h"
#include "module/payables/modality/ModalidadeLeiauteTela.h"
#include "module/payables/modality/ModalidadeListasTela.h"
#include "module/payables/modality/ModalidadePaginas.h"
#include "module/payables/modality/ModalidadePaginasFormas.h"
#include "module/payables/modality/ModalidadePaginasListadas.h"
#include "module/payables/modality/ModalidadePaginasListadasTela.h"
#include "module/payables/modality/ModalidadePaineisTela.h"
#include "module/payables/modality/ModalidadeServicosTela.h"
#include "module/payables/modality/ModalidadeTelaContexto.h"
#include "module/payables/modality/ModalidadeTributos.h"
#include "module/payables/modality/ModalidadeTributosTela.h"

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

    using PaginaControles = payables::PaginaControles;
    using AbaControles = payables::AbaControles;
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

    platform::db::DataSource DS_Titulo; // the title's own FINALIDADE_DOC, for WimbelRadioGroup4

    // The purposes of a document the database lists for the modality bank (Q_FinalidadeDocPagto).
    platform::db::DataSource DS_FinalidadeDocPagto;

    TModalidadesTitulo& Modalidades() { return modalidades_; }

    // What the tab and panel objects below need of the screen.
    ContextoTelaModalidade Contexto;
    // The tax and vehicle pages and the FGTS boxes.
    ModalidadeTributosTela Tributos;
    // The layout choices and the smaller entry rules of the pages.
    ModalidadeLeiauteTela Leiaute;
    // The pages of the banks whose forms the database lists.
    ModalidadePaginasListadasTela Listadas;
    // The service-type choices and what the form of payment opens on a bank's tab.
    ModalidadeServicosTela Servicos;
    // The panels some banks add, and Banco do Brasil's list.
    ModalidadePaineisTela Paineis;
    // The older Bradesco list's and the HSBC list's effects.
    ModalidadeListasTela Listas;

private:
    void criaControles();
    void mostraPagina(AbaControles& a, std::size_t pagina, bool soEla,
                      std::optional<std::size_t> intocada = std::nullopt);
    void mostraFormaListada(AbaControles& a, int banco, const std::string& codigo);
    void formaDaLinhaNaLista(AbaControles& a);
    void valoresNovaLinha(AbaControles& a);
    void formaListadaNovaLinha(AbaControles& a);
    void valoresFavorecido();
    void bloqueiaFavorecido();
    void restauraBancoFavorecido();
    // Each empty column of the payee's account (of those `paga` takes; all when none) takes the
    // supplier's default.
    void contaPadraoDoFornecedor(platform::db::Query& q, const platform::db::Variant& fornecedor,
                                 const std::function<bool(const char*)>& paga = {});
    // The form of payment changed from `anterior`: the account columns the new form pays into and
    // the old one did not, left empty, take the title payee's account, or the supplier's default.
    void contaDaNovaForma(const std::string& anterior);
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
    // The row's payee bank's default bar-code type into the row (a bank without one keeps the
    // type there was); the bank is the one last looked up.
    void tipoPadraoDoBanco();
    // A listed bank's credit page: the name of a payee bank the registry lacks is emptied with the
    // message; false then.
    bool nomeBancoListado();
    platform::db::Variant bancoDoFavorecido();
    void nomeBancoCredito();
    // The page (and its tab's position) one of whose controls is `controle`.
    std::pair<std::size_t, PaginaControles*> paginaDe(platform::ui::Component* controle);
    std::string nomeDoBanco(const platform::db::Variant& banco, bool erros);
    // The description of a bar-code type of a bank (empty without a type).
    std::string descricaoTipoCodBar(const platform::db::Variant& banco, const platform::db::Variant& tipo, bool erros);
    void nomesDasPaginas();
    void abrePortaLeitor(const ParametroLeitor& p);
    std::map<std::string, std::string> valoresDaLinha() const;
    TModalidadesTitulo& modalidades_;
    // The row as the show steps left it: closing with nothing else changed asks nothing.
    std::map<std::string, std::string> aoMostrar_;
    // While the screen shows, its page set-up runs twice: a payee bank the registry lacks is said once.
    bool mostrando_ = false;
    bool bancoListadoDito_ = false;
    // The form of payment the pages were last set up for.
    std::string formaMostrada_;
};

extern TF_Titulo_Pagar_Detalhe_Modalidade* F_Titulo_Pagar_Detalhe_Modalidade;

} // namespace zepta::payables
