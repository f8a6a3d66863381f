#pragma once
// The payable-title list form: owner of the title dataset Q_TituloPagar and of every rule the
// dataset applies by itself (criteria blocks before it opens, the defaults of a new title, the
// checks before a title is stored, the steps after an edit and after a post, the delete guard),
// of the state fields the title detail reads, and of the alter action that opens a stored title
// for editing or view only. The module uses it hidden: the purchase orders create it to make or
// reopen the payable title of an advance. Shown, it is the list screen of the titles: the search
// panel, the grid, the listing, the receipts and the cheque request.
#include "module/forms/C_EntryGrid2.h"
#include "module/payables/titles/TituloPagarListaRegras.h"
#include "module/payables/titles/TituloPagarRegras.h"

#include "platform/ui/Controls.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/DBGrid.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Query.h"
#include "platform/db/dataset/UpdateSQL.h"

#include <optional>
#include <string>
#include <vector>

namespace zepta::payables {

class TF_Titulo_Pagar_Detalhe;
struct ContextoDetalheTitulo;
class TF_Titulo_Pagar_DataPagamento;

class TF_Titulo_Pagar : public forms::TF_EntryGrid2 {
public:
    ZEPTA_UI_CLASS(TF_Titulo_Pagar, forms::TF_EntryGrid2)
    explicit TF_Titulo_Pagar(platform::ui::Component* owner);
    ~TF_Titulo_Pagar() override;

    platform::db::Query Q_TituloPagar;
    platform::db::UpdateSQL Upd_TituloPagar;
    platform::db::DataSource DS_TituloPagar;
    platform::db::Query Q_Empresa;
    platform::db::DataSource DS_Empresa;
    platform::db::Query Q_BloqueiaAlteracaoTitulo;
    platform::db::Query Q_Ocorrencias;
    platform::db::Query Q_ValidaEmpresa;

    // State fields the detail and its dialogs read.
    std::string sql_titulo_pagar;
    int titulo = 0; // 1 while the purchase orders drive the form for an advance
    std::string v_origem = "O"; // "O" hidden, "T" once shown as the list screen
    int utiliza_devolucao = 0;
    int v_CadastroContrato = 0;
    double v_ValorContrato = 0;
    int vCapitalGiro = 0;
    // The list screen's search, read from its controls before the dataset opens (hidden, the
    // text stays empty).
    std::string TextoPesquisa;
    int CampoPesquisa = 0;
    OperadorPesquisa Operador = OperadorPesquisa::Contendo;
    CaixaPesquisa Caixa = CaixaPesquisa::Maiusculas;

    // The list screen.
    platform::ui::TSpeedButton* B_Recibo;
    platform::ui::TSpeedButton* b_solicitacao;
    platform::ui::TPanel* pnlPesquisa;
    platform::ui::TLabel* Label_Empresa;
    platform::ui::TDBLookupComboBox* Combo_Empresa;
    platform::ui::TGroupBox* GroupBox1;
    platform::ui::TLabel* Label_Campo;
    platform::ui::TComboBox* ComboBox1;
    platform::ui::TLabel* Label_Operador;
    platform::ui::TComboBox* ComboBox2;
    platform::ui::TLabel* Label_Conteudo;
    platform::ui::TEdit* Word_Search;
    platform::ui::TRadioButton* RadioMaiuscula;
    platform::ui::TRadioButton* RadioMinuscula;
    platform::ui::TRadioButton* RadioIdentico;
    platform::ui::TSpeedButton* B_Pesquisa;
    platform::ui::TCheckBox* CheckBox1;
    platform::ui::TCheckBox* CheckBox2;
    platform::ui::TCheckBox* CheckBox3;
    platform::ui::TCheckBox* CheckBox4;
    platform::ui::TDBGrid* DBGrid1;

    void FormShow(platform::ui::Component* Sender) override;
    void FormKeyPress(platform::ui::Component* Sender, char32_t& Key) override;
    void FormKeyDown(platform::ui::Component* Sender, platform::ui::Key& Key, platform::ui::ShiftState Shift);
    void B_PesquisaClick(platform::ui::Component* Sender);
    void Combo_EmpresaCloseUp(platform::ui::Component* Sender);
    void ComboBox1Change(platform::ui::Component* Sender);
    void CheckBox4Click(platform::ui::Component* Sender);
    void CheckBox2Click(platform::ui::Component* Sender);
    void DBGrid1DrawColumnCell(int Row, platform::ui::TColumn& Column, platform::ui::CellStyle& Style);
    void DBGrid1TitleClick(platform::ui::TColumn& Column);
    // The "PagFor" column back to its width once the mouse is released on the grid.
    void DBGrid1MouseUp();
    // The "PagFor" column's pictures: Image2 for a title waiting for its electronic payment's
    // return, Image1 for the others.
    platform::ui::Picture Image1;
    platform::ui::Picture Image2;
    void B_NovoClick(platform::ui::Component* Sender);
    void B_ExcluiClick(platform::ui::Component* Sender) override;
    void B_PrintClick(platform::ui::Component* Sender) override;
    void B_ReciboClick(platform::ui::Component* Sender);
    void b_solicitacaoClick(platform::ui::Component* Sender);
    // The status boxes as they stand.
    StatusLista Status() const;
    void MostraStatus(const StatusLista& s);
    // The keys of the grid's selected rows, in the order they were chosen.
    std::vector<double> ChavesSelecionadas();
    // After installments were made from a title: the list's default selection searched by `numero`.
    void PesquisaNumero(const std::string& numero);

    // The key the last new title took when it was inserted.
    std::optional<double> ChaveInserida;
    // That title's key when it is in the table (it was stored); none otherwise. A caller that made
    // a title asks this, never the dataset's current row.
    std::optional<double> TituloGravado() const;

    bool habilitarDataEmissao(platform::db::DataSet& dataset);
    int DiasEmissaoTituloAvulso();
    bool ValidaDataEmissao(platform::db::DataSet& dataset);
    void AjustaTipoDesconto();
    bool RestringeTitulosUsuario();
    // Rewrites the search block's line with the chosen operator (from the fixed list only).
    void AplicaOperadorPesquisa(const std::string& marcador);
    // The audit row of a change; empties the text once written.
    void Registra_Log_Zepta(std::string& log, const std::string& action, const std::string& form);

    // Opens the dataset on one title (CHAVE), every status: the reopen protocol's step 2.
    void AbreTitulo(double chave);
    // Opens the dataset on a selection that holds no title, ready for an insert.
    void AbreVazio();

    void FormCreate(platform::ui::Component* Sender) override;
    // The record detail the list made when it was created, which edits its current row.
    TF_Titulo_Pagar_Detalhe& Detalhe() const { return *detalhe_; }
    // The detail's context on this list: its titles, lock, rules and steps.
    ContextoDetalheTitulo ContextoDoDetalhe();
    void FormDestroy(platform::ui::Component* Sender) override;
    // The edit lock: edit when the title has no approval and no visto, or when the company allows
    // changing approved titles; view only otherwise.
    void B_AlteraClick(platform::ui::Component* Sender) override;

    void Q_TituloPagarBeforeOpen(platform::db::DataSet& DataSet);
    void Q_TituloPagarAfterOpen(platform::db::DataSet& DataSet);
    void Q_TituloPagarBeforeInsert(platform::db::DataSet& DataSet);
    void Q_TituloPagarAfterInsert(platform::db::DataSet& DataSet);
    void Q_TituloPagarAfterEdit(platform::db::DataSet& DataSet);
    void Q_TituloPagarBeforePost(platform::db::DataSet& DataSet);
    void Q_TituloPagarAfterPost(platform::db::DataSet& DataSet);
    void Q_TituloPagarBeforeDelete(platform::db::DataSet& DataSet);

    // Audit texts of a title (change and delete forms).
    std::string TextoAuditoriaAlteracao();
    std::string TextoAuditoriaExclusao();

protected:
    // Forgets the detail or the receipt dialog when either is freed before the list.
    void Notification(platform::ui::Component* removed) override;

private:
    TF_Titulo_Pagar_Detalhe* detalhe_ = nullptr;
    // The payment-date and receipt dialog the list made with itself.
    TF_Titulo_Pagar_DataPagamento* dataPagamento_ = nullptr;
    // The cheque request printed on the chosen printer; the titles marked as requested once it
    // printed.
    void ImprimeSolicitacao(const std::string& impressora, int copias);
    void origensAposGravar();
    void criaTela();
    void leCriterioDaTela();
};

extern TF_Titulo_Pagar* F_Titulo_Pagar;

// The list screen on the demo data, ready to be shown (its show step runs the search).
platform::ui::TForm* TituloPagarListaDemonstracao(platform::ui::Component* owner);

// Whether the company's finance parameters allow changing approved and vistado titles.
bool AlteraTitulosAprovados(const platform::db::Variant& empresa);

} // namespace zepta::payables
