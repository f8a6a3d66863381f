/*
 * Runs the screen that edits one payment modality row of a payable title, with tabs chosen by bank
 * and file layout and, inside them, pages chosen by form of payment. The controls are built once,
 * in the constructor, from the tables of banks and pages, and are bound to a dataset that belongs
 * to the TModalidadesTitulo passed in. Leaving the bank leads to MostraTabBanco and from there to
 * MostraFormaLancamento, which picks the page, writes the values the form implies and lets the
 * helper objects adjust their controls. FormShow runs the same path and ends with a snapshot of
 * the row that FormClose compares.
 */
#include "module/payables/modality/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_FuncoesSQL.h"
#include "module/common/U_HabilitaControles.h"
#include "module/common/U_Recusa.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/forms/C_DetailGrid5.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/payables/banks/U_Banco.h"
#include "module/payables/banks/U_CodigoBarrasBoleto.h"
#include "module/payables/modality/ModalidadePaginasFormas.h"
#include "module/payables/modality/ModalidadePaginasListadas.h"
#include "module/payables/modality/ModalidadeServicos.h"
#include "module/payables/modality/U_ConfiguraLeitor.h"
#include "module/payables/modality/U_TituloPagarModalidade.h"

#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/db/dataset/Field.h"
#include "platform/sys/Errors.h"
#include "platform/sys/ScopedFlag.h"
#include "platform/sys/SerialPort.h"
#include "platform/sys/Text.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <iostream>

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

// Points to the screen built last. The destructor clears it only if it still points to the screen
// being destroyed, so an older instance going away does not wipe a newer one's entry.
TF_Titulo_Pagar_Detalhe_Modalidade* F_Titulo_Pagar_Detalhe_Modalidade = nullptr;

namespace {

// A control the table makes without a member of its own: the screen finds it by its name.
template <class T> ui::table::Kind Gerado(std::function<void(T&)> setup = {})
{
    return ui::table::NewByName<T>(std::move(setup));
}

template <class T> std::function<void(T&)> campo(std::string nome)
{
    // Names the column and nothing more. The missing data source is the mark by which the
    // constructor later recognises the controls it has to bind to the modality row.
    return [nome = std::move(nome)](T& c) { c.SetDataField(nome); };
}

// The caption of the credit in account a new row of a bank's listed forms starts with.
const char* const kCreditoEmConta = "Crédito em Conta Corrente";

// The payee's account of a title with a payee of its own: each column of the row with the title's.
const std::pair<const char*, const char*> kContaDoFavorecido[] = {
    {"CODIGO_BANCO_FORNECEDOR", "CODIGO_BANCO_FAVORECIDO_CCE"},
    {"CODIGO_AGENCIA_FORNECEDOR", "AGENCIA_FAVORECIDO_CCE"},
    {"CONTA_CORRENTE_FORNECEDOR", "CONTA_FAVORECIDO_CCE"},
    {"DIGITO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_CCE"},
    {"DIGITO_CONTA_FORNECEDOR", "DIGITO_CONTA_FAVORECIDO_CCE"}};

// The payee's account fields of the title's own payee are read-only while it has one.
const char* const kCamposFavorecido[] = {
    "CODIGO_BANCO_FORNECEDOR", "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR",
    "DIGITO_CONTA_FORNECEDOR", "RAZAO_SOCIAL_FAVORECIDO",   "CNPJ_CPF_FAVORECIDO"};

// An empty field gives none rather than 0, which leaves the choice to the caller: some use
// value_or(0), others pass the absence on to the bank tables. A fraction would be cut off, not
// rounded.
std::optional<int> inteiro(const db::Field& f)
{
    if (CampoVazio(f))
        return std::nullopt;
    return static_cast<int>(f.AsFloat());
}

// The gate in front of the writes to the row: true for a stored row being edited and for a new
// one, false while the dataset is only browsed or closed. Handlers that must write from a browsed
// row call Edit first.
bool emEdicao(const db::DataSet& d)
{
    return d.State() == db::DataSetState::Edit || d.State() == db::DataSetState::Insert;
}

// A choice bound to `coluna`, one column per item: its captions and the values they store.
std::function<void(ui::TDBRadioGroup&)> escolha(std::vector<std::pair<std::string, std::string>> itens,
                                                std::string coluna)
{
    // Captions and stored values are matched by position, so both are taken from the same pass
    // over the items. The column count equals the number of items, which puts the choice in one
    // row; a caller that needs more rows sets the columns again afterwards, as the Banrisul key
    // types do.
    return [itens = std::move(itens), coluna = std::move(coluna)](ui::TDBRadioGroup& r) {
        std::vector<std::string> valores;
        for (const auto& [titulo, valor] : itens) {
            r.AddItem(titulo);
            valores.push_back(valor);
        }
        r.SetValues(valores);
        r.SetColumns(static_cast<int>(valores.size()));
        r.SetDataField(coluna);
    };
}

// A PIX key-type choice ("Dados Bancários" on Banrisul's only).
std::function<void(ui::TDBRadioGroup&)> tiposChavePix(bool dadosBancarios)
{
    std::vector<std::pair<std::string, std::string>> itens;
    for (const TipoChavePix& t : TiposChavePix(dadosBancarios))
        itens.emplace_back(t.Titulo, t.Codigo);
    return escolha(std::move(itens), "TIPO_CHAVE");
}

} // namespace

// The helper objects receive Contexto, so it is filled before them. Its callbacks only capture
// this, which is why they can name members that are constructed later, such as Listas: nothing is
// touched until one is called. The title is passed as a function and not as a reference, so the
// helpers ask for the title's dataset at each use.
TF_Titulo_Pagar_Detalhe_Modalidade::TF_Titulo_Pagar_Detalhe_Modalidade(ui::Component* owner,
                                                                       TModalidadesTitulo& modalidades)
    : TF_DetailGrid2(owner)
    , ComPortLeitor(std::make_unique<sys::SerialPort>())
    , Contexto {.Tela = *this,
                .Linhas = modalidades.Q_Titulo_Modalidade,
                .Titulo = [&modalidades]() -> db::Query& { return modalidades.Titulo(); },
                .Abas = Abas,
                .FinalidadesDoc = DS_FinalidadeDocPagto,
                .FonteTitulo = DS_Titulo,
                .Grade = Q_Grid,
                .FonteGrade = DS_Grid,
                .LeiautePagFor = LeiautePagFor,
                .UltimoBancoFornecedor = UltimoBancoFornecedor,
                .MostraFormaLancamento = [this] { MostraFormaLancamento(); },
                .BancoFornecedorExit = [this](ui::Component* c) { BancoFornecedorExit(c); },
                .PesquisaBancoClick = [this](ui::Component* c) { PesquisaBancoClick(c); },
                .CodigoArrecadacaoExit = [this](ui::Component* c) { CodigoArrecadacaoExit(c); },
                .TipoChavePixBanrisul = [this](ui::Component* c) { ckb_Banrisul_tipo_chave_pixClick(c); },
                .MostraPagina = [this](AbaControles& a, std::size_t p, bool so) { mostraPagina(a, p, so); },
                .NomeBancoListado = [this] { return nomeBancoListado(); },
                .LinhasListaFixa = [this](ui::table::Table& t, const std::string& n) { Listas.linhasListaFixa(t, n); },
                .HoraConsultaSaldoExit = [this](ui::Component* c) { Listas.HoraConsultaSaldoExit(c); }}
    , Tributos(Contexto)
    , Leiaute(Contexto)
    , Listadas(Contexto, Leiaute, Q_CompTipoServicoPagto, Q_FinalidadeTedPagto)
    , Servicos(Contexto, Listadas)
    , Paineis(Contexto)
    , Listas(Contexto)
    , modalidades_(modalidades)
{
    SetName("F_Titulo_Pagar_Detalhe_Modalidade");
    SetCaption("Modalidade de Pagamento");
    F_Titulo_Pagar_Detalhe_Modalidade = this;
    PreparaGradeBoleto(Q_Grid, modalidades_.Q_Titulo_Modalidade);
    DS_Grid.SetDataSet(&Q_Grid);
    DS_Titulo.SetDataSet(&modalidades_.Titulo());
    DS_FinalidadeDocPagto.SetDataSet(&Q_FinalidadeDocPagto);
    // The queries here get only their name and SQL, and are opened where their parameter is known:
    // this one in ConfiguraPortaLeitor, the company's in valoresFavorecido, and the bank lists
    // together in AtualizaListasBanco.
    PreparaConsulta(Q_ParametroPerifericos, "Q_ParametroPerifericos",
                    "SELECT /*PRG #6018 */ * FROM ZEPTA_PCP.PARAMETRO_BALANCA\n"
                    " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA AND ESTACAO = :ESTACAO");
    PreparaConsulta(
        Q_EmpresaLocal, "Q_EmpresaLocal",
        "SELECT CGC, RAZAO_SOCIAL, TIPO_PESSOA FROM ZEPTA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    PreparaConsulta(Q_ModalidadePagFor, "Q_ModalidadePagFor",
                    "SELECT MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE, CODIGO_BANCO, TIPO, EVIAR_OBSERVACAO"
                    " FROM ZEPTA_FIN.V_DESCRICAO_MODALIDADE_PAGTO WHERE CODIGO_BANCO = :CODIGO_BANCO"
                    " ORDER BY DESCRICAO_MODALIDADE");
    PreparaConsulta(
        Q_FinalidadeDocPagto, "Q_FinalidadeDocPagto",
        "SELECT FINALIDADE_DOC, DESCRICAO_FINALIDADE_DOC, CODIGO_BANCO FROM ZEPTA_FIN.V_FINALIDADE_DOC_PAGTO"
        " WHERE CODIGO_BANCO = :CODIGO_BANCO");
    PreparaConsulta(Q_CompTipoServicoPagto, "Q_CompTipoServicoPagto",
                    "SELECT COMP_TIPO_SERVICO, DESCRICAO_COMP_TIPO_SERVICO, CODIGO_BANCO"
                    " FROM ZEPTA_FIN.V_COMP_TIPO_SERVICO_PAGTO WHERE CODIGO_BANCO = :CODIGO_BANCO");
    PreparaConsulta(
        Q_FinalidadeTedPagto, "Q_FinalidadeTedPagto",
        "SELECT FINALIDADE_TED, DESCRICAO_FINALIDADE_TED, CODIGO_BANCO FROM ZEPTA_FIN.V_FINALIDADE_TED_PAGTO"
        " WHERE CODIGO_BANCO = :CODIGO_BANCO");
    DS_ModalidadePagFor.SetDataSet(&Q_ModalidadePagFor);
    // The reader's packets are taken on this thread while its port is open.
    TimerLeitor = ui::Make<ui::TTimer>(this, "TimerLeitor");
    // The timer stays off until the port opens: ComLedChange switches it on with the port and off
    // again when it closes, so nothing polls a closed port.
    TimerLeitor->SetEnabled(false);
    TimerLeitor->SetInterval(50);
    // The listener works on TimerLeitor and on the lamps, so the timer has to exist before it is
    // set. The destructor takes it away again before it closes the port.
    ComPortLeitor->setStateListener([this](bool ligado) { ComLedChange(ligado); });
    criaControles();
    // Runs after criaControles, once the controls exist. One that names a column but has no source
    // gets the row's; one that was given a source of its own keeps it. A new bound control
    // therefore needs only its column in the table.
    for (ui::Component* c : ComponentList())
        if (auto* d = dynamic_cast<ui::DataBound*>(c);
            d != nullptr && !d->DataField().empty() && d->DataSource() == nullptr)
            d->SetDataSource(&modalidades_.DS_Titulo_Modalidade);
    FirstTabField = DBEdit2;
    MainTable = &modalidades_.Q_Titulo_Modalidade;
    // Called by the row's owner before its rules run. The slip's fields are edited in Q_Grid, not
    // in the row, so without this step the rules would judge, and the save would store, the values
    // from before the grid was edited. A closed grid has nothing to hand over.
    modalidades_.AntesDasRegras = [this](db::DataSet& d) {
        if (Q_Grid.Active())
            SetaValorCampoBoleto(d, Q_Grid, true);
    };
    modalidades_.LeiauteAtual = [this] { return LeiautePagFor; };
}

TF_Titulo_Pagar_Detalhe_Modalidade::~TF_Titulo_Pagar_Detalhe_Modalidade()
{
    // The listener goes first, because closing the port would otherwise call ComLedChange on
    // controls of a screen that is being taken down.
    ComPortLeitor->setStateListener(nullptr);
    ComPortLeitor->close();
    // The owner of the rows lives on after this screen and both functions capture this, so they
    // are emptied here; left in place, the next post would call into a destroyed screen.
    modalidades_.AntesDasRegras = nullptr;
    modalidades_.LeiauteAtual = nullptr;
    if (F_Titulo_Pagar_Detalhe_Modalidade == this)
        F_Titulo_Pagar_Detalhe_Modalidade = nullptr;
}

// Gathers the whole screen as entries of one table, builds it with a single Build, then looks the
// controls up again by name to fill Abas. The names are a fixed prefix plus the page's name, as
// "dbeBanco" followed by the page, and the same prefixes appear in the table and in the lookups.
// Changing one in a single place leaves a null pointer, which the handlers read as "this page has
// no such control".
void TF_Titulo_Pagar_Detalhe_Modalidade::criaControles()
{
    using namespace ui::table;
    using F = TF_Titulo_Pagar_Detalhe_Modalidade;
    Table t = {
        {New(B_AtualizaFornecedor, forms::BotaoDeBarra),
         "B_AtualizaFornecedor",
         "ToolBar1",
         "&Atualizar Fornecedor",
         "Atualizar dados de conta corrente no cadastro do fornecedor",
         {},
         On(&F::B_AtualizaFornecedorClick)},
        {New(B_Leitor, forms::BotaoDeBarra),
         "B_Leitor",
         "ToolBar1",
         "&Leitor",
         "Possibilita configurar o Dispositivo Óptico (Leitor CodBar)",
         {},
         On(&F::B_LeitorClick)},
        {Existing(), "Panel_ToolBar", "", "", "", Line()},
        Bind("TimerLeitor", {When(&ui::TTimer::OnTimer, &F::TimerLeitorTimer)}),
        {New(pnlBanco, forms::PainelSemBorda), "pnlBanco", "", "", "", Line()},
        {New(lblBanco), "lblBanco", "pnlBanco", "Banco", "", ui::table::Caption()},
        {Group(), "grpBanco", "pnlBanco", "", "", Editor()},
        {New(DBEdit2, campo<ui::TDBEdit>("CODIGO_BANCO_MODALIDADE")), "DBEdit2", "grpBanco", "", "", Beside(6),
         Exit(&F::DBEdit2Exit)},
        {New(SpeedButton6, forms::BotaoLupa), "SpeedButton6", "grpBanco", "", "Pesquisa Banco", Beside(),
         On(&F::SpeedButton6Click)},
        Bind("DBEdit2", {KeyClicks(ui::VK_F3, "SpeedButton6")}),
        {New(dbtBanco,
             [](ui::TDBText& t) {
                 t.SetDataField("BANCO_MODALIDADE");
                 t.SetAutoSize(false);
             }),
         "dbtBanco", "grpBanco", "", "", Beside(34)},
        {New(SpeedButton7, forms::BotaoDeBarra), "SpeedButton7", "grpBanco", "Cadastrar Bancos", "Cadastrar Bancos",
         Beside(), On(&F::SpeedButton7Click)},
        {Spring(), "", "grpBanco", "", "", Beside()},
        {New(lblValor), "lblValor", "pnlBanco", "Valor", "", ui::table::Caption()},
        {New(dbeValor, campo<ui::TDBEdit>("VALOR")), "dbeValor", "pnlBanco", "", "", Editor(14)},
        // The bank's tab widens to what its pages ask for (a tax page holds two columns).
        {New(PageControl1, [](ui::TPageControl& p) { p.SetFitsLargestPage(true); }), "PageControl1", "", "", "",
         Fill(18, 96), When(&ui::TPageControl::OnChange, &F::PageControl1Change)},
    };

    const auto& abas = AbasBanco();
    // Abas runs parallel to AbasBanco(): index i means the same tab in both. MostraTabBanco,
    // MostraFormaLancamento and the page searches use one index for the definition and for the
    // controls, so neither list may be reordered or filtered alone.
    Abas.resize(abas.size());
    for (const AbaBanco& a : abas) {
        const std::string s = a.Sufixo;
        t.push_back({Gerado<ui::TTabSheet>(), a.Nome, "PageControl1", a.Titulo});
        t.push_back({Gerado<ui::TLabel>(), std::string("lblForma") + s, a.Nome, "Forma de Lançamento", "",
                     ui::table::Caption()});
        // Both kinds of list take the same control name from the bank's definition. What differs
        // is the type, and it is by type that the lookups after Build tell a listed bank from one
        // with a fixed list.
        if (BancoComFormasListadas(a.Banco))
            // The forms the database lists for the bank, by their code.
            t.push_back({Gerado<ui::TDBLookupComboBox>([this](ui::TDBLookupComboBox& c) {
                             c.SetDataField("MODALIDADE_PAGAMENTO");
                             c.SetListSource(&DS_ModalidadePagFor);
                             c.SetKeyField("MODALIDADE_PAGAMENTO");
                             c.SetListField("DESCRICAO_MODALIDADE");
                         }),
                         a.FormaLancamento, a.Nome, "", "", Editor(60),
                         When(&ui::TControl::OnClick, &F::FormaListadaChange)});
        else
            t.push_back({Gerado<ui::TDBComboBox>([](ui::TDBComboBox& c) {
                             // This list is bound to the caption, not to the code. The code and
                             // the other values of the form reach the row through
                             // FormaLancamentoChange, so writing only the caption leaves
                             // MODALIDADE_PAGAMENTO as it was.
                             c.SetDataField("DESCRICAO_MODALIDADE");
                             c.SetStyle(ui::TComboBox::Style::DropDownList);
                         }),
                         a.FormaLancamento, a.Nome, "", "", Editor(60),
                         When(&ui::TComboBox::OnChange, &F::FormaLancamentoChange)});
        // The payee, and inside it (or beside it, where the bank has one panel) the document.
        t.push_back({Gerado<ui::TPanel>(forms::PainelSemBorda), a.Favorecido, a.Nome, "", "", Line()});
        t.push_back({Gerado<ui::TLabel>(), "lblFavorecido" + s, a.Favorecido, "Favorecido", "", ui::table::Caption()});
        t.push_back({Gerado<ui::TDBEdit>(campo<ui::TDBEdit>("RAZAO_SOCIAL_FAVORECIDO")), "dbeFavorecido" + s,
                     a.Favorecido, "", "", Editor(60)});
        // Where the bank defines no panel for the document, its controls go straight into the
        // payee's panel. Favorecido and DadosFavorecido then point to one panel, which
        // MostraFormaLancamento tests before it hides either of them.
        const std::string dados = a.DadosFavorecido ? a.DadosFavorecido : a.Favorecido;
        if (a.DadosFavorecido)
            t.push_back({Gerado<ui::TPanel>(forms::PainelSemBorda), dados, a.Favorecido, "", "", Line()});
        t.push_back({Gerado<ui::TDBRadioGroup>([](ui::TDBRadioGroup& r) {
                         r.AddItem("Física");
                         r.AddItem("Jurídica");
                         r.SetValues({"F", "J"});
                         r.SetColumns(2);
                         r.SetDataField("TIPO_PESSOA_FAVORECIDO");
                     }),
                     "rgTipoPessoa" + s, dados, "Tipo Pessoa", "", Line(24)});
        t.push_back({Gerado<ui::TLabel>(), "lblCnpjCpf" + s, dados, "CNPJ/CPF", "", Beside()});
        t.push_back({Gerado<ui::TDBEdit>(campo<ui::TDBEdit>("CNPJ_CPF_FAVORECIDO")), "dbeCnpjCpf" + s, dados, "", "",
                     Beside(18)});
        t.push_back({Spring(), "", dados, "", "", Beside()});
        Paineis.LinhasObservacao(t, a);
        t.push_back({Gerado<ui::TPageControl>([](ui::TPageControl& p) { p.SetFitsLargestPage(true); }), a.Paginas,
                     a.Nome, "", "", Fill(10)});
        for (const PaginaBanco& p : a.Lista) {
            const std::string n = p.Nome;
            t.push_back({Gerado<ui::TTabSheet>(), n, a.Paginas, p.Titulo});
            // Adds a caption and its bound edit together, the caption named "lbl" plus the edit's
            // name.
            auto par = [&](const std::string& rotulo, const std::string& nome, const char* coluna, int largura) {
                t.push_back({Gerado<ui::TLabel>(), "lbl" + nome, n, rotulo, "", ui::table::Caption()});
                t.push_back({Gerado<ui::TDBEdit>(campo<ui::TDBEdit>(coluna)), nome, n, "", "", Editor(largura)});
            };
            Tributos.LinhasTributo(t, a, p);
            switch (p.Tipo) {
            case TipoPagina::Credito:
            case TipoPagina::Doc:
            case TipoPagina::ChequeOp: {
                const std::string g = "grpBanco" + n;
                t.push_back({Gerado<ui::TLabel>(), "lblBanco" + n, n, "Banco", "", ui::table::Caption()});
                t.push_back({Group(), g, n, "", "", Editor()});
                t.push_back({Gerado<ui::TDBEdit>(campo<ui::TDBEdit>("CODIGO_BANCO_FORNECEDOR")), "dbeBanco" + n, g, "",
                             "", Beside(6), Exit(&F::BancoFornecedorExit)});
                t.push_back({Gerado<ui::TSpeedButton>(forms::BotaoLupa), "psqBanco" + n, g, "", "Pesquisa Banco",
                             Beside(), On(&F::PesquisaBancoClick)});
                // F3 in the edit clicks the search button. The search handler asks again whether
                // the button is enabled, so a locked account cannot be changed by the key.
                t.push_back(Bind("dbeBanco" + n, {KeyClicks(ui::VK_F3, "psqBanco" + n)}));
                t.push_back({Gerado<ui::TDBText>([](ui::TDBText& x) {
                                 x.SetDataField("BANCO_CREDITO");
                                 x.SetAutoSize(false);
                             }),
                             "dbtBanco" + n, g, "", "", Beside(34)});
                t.push_back({Spring(), "", g, "", "", Beside()});
                const std::string c = "grpConta" + n;
                t.push_back({Gerado<ui::TLabel>(), "lblAgencia" + n, n, "Agência", "", ui::table::Caption()});
                t.push_back({Group(), c, n, "", "", Editor()});
                t.push_back({Gerado<ui::TDBEdit>(campo<ui::TDBEdit>("CODIGO_AGENCIA_FORNECEDOR")), "dbAgForn" + n, c,
                             "", "", Beside(8)});
                t.push_back({Gerado<ui::TDBEdit>(campo<ui::TDBEdit>("DIGITO_AGENCIA_FORNECEDOR")), "dbDigAgForn" + n, c,
                             "", "", Beside(3)});
                t.push_back({Gerado<ui::TLabel>(), "lblConta" + n, c, "Conta", "", Beside()});
                t.push_back({Gerado<ui::TDBEdit>(campo<ui::TDBEdit>("CONTA_CORRENTE_FORNECEDOR")), "dbCcForn" + n, c,
                             "", "", Beside(14)});
                t.push_back({Gerado<ui::TDBEdit>(campo<ui::TDBEdit>("DIGITO_CONTA_FORNECEDOR")), "dbDigCcForn" + n, c,
                             "", "", Beside(3)});
                t.push_back({Spring(), "", c, "", "", Beside()});
                Leiaute.linhasCredito(t, n);
                Servicos.LinhasServico(t, n);
                if (n == "TabCreditoCCCtb") {
                    // The Citibank branch, for its form "073".
                    t.push_back({Gerado<ui::TPanel>(forms::PainelSemBorda), "pnlFilialCCCtb", n, "", "", Line()});
                    t.push_back({Gerado<ui::TLabel>(), "lblCodigoFilialCtb", "pnlFilialCCCtb", "Código Filial", "",
                                 ui::table::Caption()});
                    t.push_back({Group(), "grpFilialCtb", "pnlFilialCCCtb", "", "", Editor()});
                    t.push_back({Gerado<ui::TDBEdit>(campo<ui::TDBEdit>("CODIGO_FILIAL")), "dbeFilialCitiBank",
                                 "grpFilialCtb", "", "", Beside(6), Exit(&F::dbeFilialCitiBankExit)});
                    t.push_back({Gerado<ui::TSpeedButton>(forms::BotaoLupa), "psqFilialCitiBank", "grpFilialCtb", "",
                                 "Pesquisa Filial", Beside(), On(&F::psqFilialCitiBankClick)});
                    t.push_back(Bind("dbeFilialCitiBank", {KeyClicks(ui::VK_F3, "psqFilialCitiBank")}));
                    t.push_back({Gerado<ui::TLabel>(), "lblFilialCitiBank", "grpFilialCtb", "", "", Beside(30)});
                    t.push_back({Spring(), "", "grpFilialCtb", "", "", Beside()});
                }
                if (n == "tabBanrisulContaCorrente") {
                    // Banrisul's PIX transfer: the key (or "Dados Bancários", the account above)
                    // and the account's type, open for its form "45" only.
                    t.push_back({Gerado<ui::TPanel>(forms::PainelSemBorda), "pnlBanrisulPix", n, "", "", Line()});
                    t.push_back({Gerado<ui::TDBRadioGroup>([](ui::TDBRadioGroup& r) {
                                     // The shared setup runs first and sets as many columns as
                                     // there are key types; the calls after it override that. It
                                     // also starts disabled, and mostraFormaListada enables it
                                     // when the form is a PIX transfer.
                                     tiposChavePix(true)(r);
                                     r.SetColumns(3); // five do not fit the page's width in one row
                                     r.SetEnabled(false);
                                 }),
                                 "ckb_Banrisul_tipo_chave_pix", "pnlBanrisulPix", "Tipo de Chave", "", Line(80),
                                 On(&F::ckb_Banrisul_tipo_chave_pixClick)});
                    t.push_back({Gerado<ui::TDBRadioGroup>(
                                     escolha({{"Conta Corrente", "1"}, {"Conta Poupança", "2"}}, "TIPO_CONTA")),
                                 "ckb_Banrisul_tipo_conta_pix", "pnlBanrisulPix", "Tipo de Conta", "", Line(46)});
                    t.push_back({Gerado<ui::TLabel>(), "lbl_Banrisul_chave_pix", "pnlBanrisulPix", "Chave Pix", "",
                                 ui::table::Caption()});
                    t.push_back({Gerado<ui::TDBEdit>(campo<ui::TDBEdit>("CHAVE_PIX")),
                                 "edt_Banrisul_chave_pix",
                                 "pnlBanrisulPix",
                                 "",
                                 "",
                                 Editor(60),
                                 {When(&ui::TWinControl::OnKeyPress, &F::ChavePixKeyPress), Exit(&F::ChavePixExit)}});
                }
                break;
            }
            case TipoPagina::Boleto:
            case TipoPagina::Contas:
            case TipoPagina::Terceiro:
            case TipoPagina::Dda: {
                // Boleto and Terceiro pages get the issuing bank, the bar-code type and the layout
                // choice. Contas and Dda pages share only the later part: the code, the due date,
                // the document value and the grid.
                const bool boleto = p.Tipo == TipoPagina::Boleto || p.Tipo == TipoPagina::Terceiro;
                if (p.Tipo == TipoPagina::Dda)
                    Leiaute.linhasDda(t, n);
                if (boleto) {
                    // The slip's issuing bank and its bar-code type, each with its search.
                    const std::string g = "grpBanco" + n, gt = "grpTipoCodBar" + n;
                    t.push_back({Gerado<ui::TLabel>(), "lblBanco" + n, n, "Banco", "", ui::table::Caption()});
                    t.push_back({Group(), g, n, "", "", Editor()});
                    t.push_back({Gerado<ui::TDBEdit>(campo<ui::TDBEdit>("CODIGO_BANCO_FORNECEDOR")), "dbeBanco" + n, g,
                                 "", "", Beside(6), Exit(&F::BancoFornecedorExit)});
                    t.push_back({Gerado<ui::TSpeedButton>(forms::BotaoLupa), "psqBanco" + n, g, "", "Pesquisa Banco",
                                 Beside(), On(&F::PesquisaBancoClick)});
                    t.push_back(Bind("dbeBanco" + n, {KeyClicks(ui::VK_F3, "psqBanco" + n)}));
                    t.push_back({Gerado<ui::TLabel>(), "lblBancoForn" + n, g, "", "", Beside(34)});
                    t.push_back({Spring(), "", g, "", "", Beside()});
                    t.push_back({Gerado<ui::TLabel>(), "lblTipo" + n, n, "Tipo Cód. Barra", "", ui::table::Caption()});
                    t.push_back({Group(), gt, n, "", "", Editor()});
                    t.push_back({Gerado<ui::TDBEdit>(campo<ui::TDBEdit>("ID_TIPO_CODBAR")), "dbeTipoCodBar" + n, gt, "",
                                 "", Beside(6), Exit(&F::TipoCodBarExit)});
                    t.push_back({Gerado<ui::TSpeedButton>(forms::BotaoLupa), "psqTipoCodBar" + n, gt, "",
                                 "Pesquisa Tipo de Código de Barra", Beside(), On(&F::PesquisaTipoCodBarClick)});
                    if (RegraBancoFornecedorDoBanco(a.Banco, a.Leiaute == LeiauteAba::Cnab240).F3NoTipo)
                        t.push_back(Bind("dbeTipoCodBar" + n, {KeyClicks(ui::VK_F3, "psqTipoCodBar" + n)}));
                    t.push_back({Gerado<ui::TLabel>(), "lblTipoCodBar" + n, gt, "", "", Beside(34)});
                    t.push_back({Spring(), "", gt, "", "", Beside()});
                }
                const bool lampada = PaginaComLampada(p.Nome);
                // The layout choice and the reader's lamp share a row.
                const std::string gl = "grpLeitor" + n;
                // The row is made only when something will stand in it, and the closing spring
                // below repeats the same condition. A change to one condition has to be made in
                // the other.
                if (boleto || lampada)
                    t.push_back({Group(), gl, n, "", "", Line()});
                if (boleto)
                    // The slip's code as its bar code or as its typeable line.
                    t.push_back({Gerado<ui::TRadioGroup>([](ui::TRadioGroup& r) {
                                     r.AddItem("Código de Barra");
                                     r.AddItem("Linha Digitável");
                                     r.SetColumns(2);
                                     // The choice is not bound to a column, so it needs a starting
                                     // item. Index 0 is the bar code and index 1 the typeable
                                     // line, which is how the handlers read it.
                                     r.SetItemIndex(0);
                                 }),
                                 "rgTipoLayout" + n, gl, " Tipo Lay-Out ", "", Beside(46), On(&F::TipoLeiauteClick)});
                if (lampada) {
                    // The reader's lamp: lit while its port is open.
                    t.push_back({Gerado<ui::TLabel>([](ui::TLabel& l) { l.Font().SetColor(ui::clGray); }), "ComLed" + n,
                                 gl, "●", "", Beside()});
                    // The Bradesco slip's label names the state from the start, the others the reader.
                    t.push_back({Gerado<ui::TLabel>(), "lblLeitor" + n, gl,
                                 p.Tipo == TipoPagina::Terceiro ? kLeitorDesativado : "Leitor CodBar", "", Beside()});
                }
                if (boleto || lampada)
                    t.push_back({Spring(), "", gl, "", "", Beside()});
                if (p.Tipo == TipoPagina::Contas)
                    Leiaute.linhasContas(t, n, false);
                t.push_back({Gerado<ui::TLabel>(), "lblCodigoBarras" + n, n,
                             boleto ? "Código de Barra" : "Código de Barras", "", ui::table::Caption()});
                // This edit is not bound: what is typed reaches the row through CodigoBarrasExit
                // and CodigoBarrasKeyDown, after their checks. Its 47 characters hold a whole
                // typeable line and so also the 44 digits of a bar code.
                if (boleto)
                    t.push_back(
                        {Gerado<ui::TEdit>([](ui::TEdit& e) { e.SetMaxLength(47); }),
                         "edtCodigoBarras" + n,
                         n,
                         "",
                         "",
                         Editor(56),
                         {Exit(&F::CodigoBarrasExit), When(&ui::TWinControl::OnKeyDown, &F::CodigoBarrasKeyDown)}});
                else if (p.Tipo == TipoPagina::Contas)
                    // A collection slip's bar code, read into the row as it is left.
                    t.push_back({Gerado<ui::TDBEdit>([](ui::TDBEdit& e) {
                                     e.SetDataField("CODIGO_BARRA_BOLETO");
                                     e.SetMaxLength(44);
                                 }),
                                 "dbeCodigoBarras" + n, n, "", "", Editor(56), Exit(&F::CodigoArrecadacaoExit)});
                else
                    t.push_back({Gerado<ui::TEdit>(), "edtCodigoBarras" + n, n, "", "", Editor(56)});
                // The second of two calls for this page: false adds the layout's rows that stand
                // above the bar code, true those that follow it.
                if (p.Tipo == TipoPagina::Contas)
                    Leiaute.linhasContas(t, n, true);
                // A date edit: the calendar, and the date typed with or without its slashes.
                t.push_back({Gerado<ui::TLabel>(), "lbldbeVencimento" + n, n, "Vencimento", "", ui::table::Caption()});
                t.push_back({Gerado<ui::TDBDateEdit>(campo<ui::TDBDateEdit>("DATA_VENCIMENTO_BOLETO")),
                             "dbeVencimento" + n, n, "", "", Editor(12)});
                par("Valor Documento", "dbeValorDocumento" + n, "VALOR_DOCUMENTO", 14);
                Paineis.LinhasPaineis(t, n);
                Servicos.LinhasServico(t, n);
                // The layout's fields: a field's description and name are read, its value typed.
                t.push_back({Gerado<ui::TDBGrid>([this](ui::TDBGrid& g) {
                                 g.SetDataSource(&DS_Grid);
                                 g.AddColumn("DESCRICAO_CAMPO").Width = 280;
                                 g.AddColumn("VALOR_CAMPO").Width = 280;
                                 ui::TColumn& nome = g.AddColumn("NOME_CAMPO");
                                 nome.Width = 210;
                                 nome.ReadOnly = true;
                             }),
                             "grdBoleto" + n, n, "", "", Fill(3)});
                break;
            }
            // Nothing to add for these pages: their controls came from LinhasTributo, which is
            // called for each page before the switch.
            case TipoPagina::Tributo:
            case TipoPagina::Ipva:
                break;
            case TipoPagina::Pix:
                t.push_back({Gerado<ui::TDBRadioGroup>(tiposChavePix(false)), "rgTipoChave" + n, n, "Tipo de Chave", "",
                             Line(80), On(&F::TipoChavePixClick)});
                t.push_back({Gerado<ui::TLabel>(), "lbldbeChavePix" + n, n, "Chave Pix", "", ui::table::Caption()});
                t.push_back({Gerado<ui::TDBEdit>(campo<ui::TDBEdit>("CHAVE_PIX")),
                             "dbeChavePix" + n,
                             n,
                             "",
                             "",
                             Editor(60),
                             {When(&ui::TWinControl::OnKeyPress, &F::ChavePixKeyPress), Exit(&F::ChavePixExit)}});
                t.push_back({Gerado<ui::TLabel>(), "lblQRCode" + n, n, "Pix QR-CODE", "", ui::table::Caption()});
                t.push_back(
                    {Gerado<ui::TDBMemo>(campo<ui::TDBMemo>("PIX_QRCODE")), "dbmQRCode" + n, n, "", "", Editor(60)});
                Servicos.LinhasServico(t, n);
                break;
            }
            // The page types excluded here end with the slip grid, which already takes the
            // remaining height. The others get a filling spring so that their controls stay at the
            // top.
            if (p.Tipo != TipoPagina::Boleto && p.Tipo != TipoPagina::Contas && p.Tipo != TipoPagina::Terceiro &&
                p.Tipo != TipoPagina::Dda)
                t.push_back({Spring(), "", n, "", "", Fill()});
        }
    }
    Leiaute.linhasLeiaute(t);
    Build(*this, t);

    for (std::size_t i = 0; i < abas.size(); ++i) {
        const AbaBanco& a = abas[i];
        AbaControles& c = Abas[i];
        c.Aba = FindComponent<ui::TTabSheet>(a.Nome);
        // The combo and the lookup share one name, so for a given bank one of these two searches
        // finds its control and the other gives null. The rest of the screen uses that null to
        // tell the two kinds of bank apart.
        c.FormaLancamento = FindComponent<ui::TDBComboBox>(a.FormaLancamento);
        c.FormaListada = FindComponent<ui::TDBLookupComboBox>(a.FormaLancamento);
        c.Favorecido = FindComponent<ui::TPanel>(a.Favorecido);
        c.DadosFavorecido = FindComponent<ui::TPanel>(a.DadosFavorecido ? a.DadosFavorecido : a.Favorecido);
        c.Paginas = FindComponent<ui::TPageControl>(a.Paginas);
        // A bank whose forms come from the database has no combo here, so ItensFormaLancamento has
        // to return nothing for its list; only fixed lists may have items.
        if (auto itens = ItensFormaLancamento(a.FormaLancamento); !itens.empty())
            c.FormaLancamento->SetItems(itens);
        for (const PaginaBanco& p : a.Lista) {
            // A pointer stays null where the page's type has no such control, and the handlers
            // rely on it: BancoFornecedorExit takes a page without TipoCodBar for an account
            // credit, and paginaDoBoleto recognises a slip page by its code edit or its layout
            // choice.
            PaginaControles pc;
            pc.Pagina = FindComponent<ui::TTabSheet>(p.Nome);
            pc.Tipo = p.Tipo;
            pc.BancoFornecedor = FindComponent<ui::TDBEdit>(std::string("dbeBanco") + p.Nome);
            pc.PesquisaBanco = FindComponent<ui::TSpeedButton>(std::string("psqBanco") + p.Nome);
            pc.RotuloBanco = FindComponent<ui::TLabel>(std::string("lblBancoForn") + p.Nome);
            pc.TipoCodBar = FindComponent<ui::TDBEdit>(std::string("dbeTipoCodBar") + p.Nome);
            pc.PesquisaTipoCodBar = FindComponent<ui::TSpeedButton>(std::string("psqTipoCodBar") + p.Nome);
            pc.RotuloTipoCodBar = FindComponent<ui::TLabel>(std::string("lblTipoCodBar") + p.Nome);
            pc.CodigoBarras = FindComponent<ui::TEdit>(std::string("edtCodigoBarras") + p.Nome);
            pc.TipoLeiaute = FindComponent<ui::TRadioGroup>(std::string("rgTipoLayout") + p.Nome);
            pc.RotuloCodigo = FindComponent<ui::TLabel>(std::string("lblCodigoBarras") + p.Nome);
            pc.Grade = FindComponent<ui::TDBGrid>(std::string("grdBoleto") + p.Nome);
            pc.Lampada = FindComponent<ui::TLabel>(std::string("ComLed") + p.Nome);
            pc.RotuloLeitor = FindComponent<ui::TLabel>(std::string("lblLeitor") + p.Nome);
            // Kept in the order of the bank's page list, because the form tables name pages by
            // their index in it. The page searches return pointers into this vector, so it must
            // not grow or shrink once the screen is built.
            c.Lista.push_back(pc);
        }
    }
}

ui::TTabSheet* TF_Titulo_Pagar_Detalhe_Modalidade::Aba(const std::string& nome) const
{
    return FindComponent<ui::TTabSheet>(nome);
}

// Shows the one tab that fits the row's bank and the current file layout, and hides the others;
// with a closed dataset or a bank without a tab all are hidden. It then puts the row's form in
// terms of that bank's list, supplies a new row's defaults, and lets MostraFormaLancamento choose
// the page. LeiautePagFor has to be up to date before the call, since one bank can have different
// tabs for different layouts.
void TF_Titulo_Pagar_Detalhe_Modalidade::MostraTabBanco()
{
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    std::optional<std::size_t> aba;
    if (q.Active())
        aba = AbaDoBanco(inteiro(q.FieldByName("CODIGO_BANCO_MODALIDADE")), LeiautePagFor);
    // Compares an optional with an index: with no tab found the comparison is false for every i,
    // which hides them all.
    for (std::size_t i = 0; i < Abas.size(); ++i)
        Abas[i].Aba->SetTabVisible(aba == i);
    if (aba) {
        PageControl1->SetActivePage(Abas[*aba].Aba);
        formaDaLinhaNaLista(Abas[*aba]);
        valoresNovaLinha(Abas[*aba]);
    }
    // The last form belongs to the tab shown before. Emptied here, it keeps PreparaFormaListada
    // from treating a new bank's first form as a change from the old bank's.
    UltimaFormaLancamento.clear();
    if (aba && BancoComFormasListadas(AbasBanco()[*aba].Banco)) {
        // The lists must be reloaded first, because formaListadaNovaLinha walks Q_ModalidadePagFor
        // and would otherwise search the forms of the previous bank.
        AtualizaListasBanco();
        formaListadaNovaLinha(Abas[*aba]);
    }
    MostraFormaLancamento();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::formaListadaNovaLinha(AbaControles& a)
{
    // A new row whose form of payment the bank's lookup does not list (the rows' "01" on Safra)
    // takes the bank's credit in account, or the list's first form, as if chosen.
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    // Leaves stored rows alone, and also a bank for which the database lists no form, since there
    // would be nothing to choose from.
    if (!a.FormaListada || q.State() != db::DataSetState::Insert || Q_ModalidadePagFor.IsEmpty())
        return;
    const std::string codigo = sys::trim(q.FieldByName("MODALIDADE_PAGAMENTO").AsString());
    db::Variant escolhida;
    // One pass both looks for the row's code and picks the substitute. The first entry is taken as
    // a fallback and replaced when the credit in account turns up: with forms A, B and "Crédito em
    // Conta Corrente" the third wins, with only A and B it is A. Finding the row's own code at any
    // point returns at once and drops the candidate.
    for (Q_ModalidadePagFor.First(); !Q_ModalidadePagFor.Eof(); Q_ModalidadePagFor.Next()) {
        const db::Variant c = Q_ModalidadePagFor.FieldByName("MODALIDADE_PAGAMENTO").Value();
        if (sys::trim(c.asText()) == codigo)
            return;
        if (escolhida.isNull() || Q_ModalidadePagFor.FieldByName("DESCRICAO_MODALIDADE").AsString() == kCreditoEmConta)
            escolhida = c;
    }
    // The key goes in exactly as the list holds it, untrimmed, so that the lookup finds its entry.
    // Codes are trimmed only for the comparison above.
    q.FieldByName("MODALIDADE_PAGAMENTO").SetValue(escolhida);
    // The field was written by code and not by a click on the lookup, so the handler is called
    // directly to set the caption, the account and the page.
    FormaListadaChange(a.FormaListada);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::formaDaLinhaNaLista(AbaControles& a)
{
    // The list shows the row's form: a caption the bank's list does not hold (a new row starts
    // as "Crédito Conta Corrente") becomes the list's caption of the row's code. A row without a
    // caption is left as it is: no list item, so none of an item's values, is applied to it.
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    if (!a.FormaLancamento || !emEdicao(q))
        return;
    db::Field& descricao = q.FieldByName("DESCRICAO_MODALIDADE");
    const std::vector<std::string> itens = ItensFormaLancamento(a.FormaLancamento->Name());
    if (CampoVazio(descricao) || std::find(itens.begin(), itens.end(), descricao.AsString()) != itens.end())
        return;
    // Only the caption is translated; the code stays. If the list has no caption for that code the
    // row is left alone here, and on a new row valoresNovaLinha then chooses a form.
    const std::string titulo =
        TituloDaFormaLancamento(a.FormaLancamento->Name(), q.FieldByName("MODALIDADE_PAGAMENTO").AsString());
    if (!titulo.empty())
        descricao.SetAsString(titulo);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::valoresNovaLinha(AbaControles& a)
{
    // A new row on a bank's tab: the defaults the bank's list gives every new row, and a form of
    // payment the list holds (one it does not hold, the rows' "01" on Citibank, would be stored
    // while the list shows none): the list's first, as if chosen.
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    if (!a.FormaLancamento || q.State() != db::DataSetState::Insert)
        return;
    const std::string lista = a.FormaLancamento->Name();
    // The rules see the row through this small structure and a reading function, and answer with a
    // list of writes, which AplicaEscritas then carries out on the dataset.
    LinhaForma linha;
    linha.Inserindo = true;
    linha.Editando = true;
    linha.Valor = [&q](const std::string& c) { return q.FieldByName(c).AsString(); };
    Contexto.AplicaEscritas(ValoresNovaLinhaDaLista(lista, linha));
    const std::vector<std::string> itens = ItensFormaLancamento(lista);
    if (!itens.empty() && TituloDaFormaLancamento(lista, q.FieldByName("MODALIDADE_PAGAMENTO").AsString()).empty()) {
        // The caption goes in before the handler is called, because FormaLancamentoChange works
        // from the list's selected item, and the list follows this column. Called the other way
        // round it would see no selection.
        q.FieldByName("DESCRICAO_MODALIDADE").SetAsString(itens.front());
        FormaLancamentoChange(a.FormaLancamento);
    }
}

// With soEla the other pages are hidden, except the one named by intocada, which keeps whatever
// state it had; without soEla the others are not touched at all. For four pages, pagina 2, soEla
// and intocada 0: page 2 is shown, 1 and 3 are hidden, 0 stays as it was. An index outside the
// list changes nothing.
void TF_Titulo_Pagar_Detalhe_Modalidade::mostraPagina(AbaControles& a, std::size_t pagina, bool soEla,
                                                      std::optional<std::size_t> intocada)
{
    if (pagina >= a.Lista.size())
        return;
    for (std::size_t i = 0; i < a.Lista.size(); ++i)
        if (i == pagina)
            a.Lista[i].Pagina->SetTabVisible(true);
        else if (soEla && i != intocada)
            a.Lista[i].Pagina->SetTabVisible(false);
    // Activated last, when the page is already visible; the loop may just have hidden the page
    // that was active.
    a.Paginas->SetActivePage(a.Lista[pagina].Pagina);
}

// Sets the bank's tab up for the row's form: picks the page, writes the values tied to it, then
// lets the helpers adjust taxes, services and the payee. It is called after a bank or form change,
// on a tab change and twice within one show, so it has to give the same result when repeated;
// formaMostrada_ tells it whether the form is really new.
void TF_Titulo_Pagar_Detalhe_Modalidade::MostraFormaLancamento()
{
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    if (!q.Active())
        return;
    // Whatever the bank: the Bradesco PIX page and Santander's observation start hidden.
    if (auto* pix = FindComponent<ui::TTabSheet>("TabPix"))
        pix->SetTabVisible(false);
    if (auto* observacao = FindComponent<ui::TPanel>("pnlObservacao"))
        observacao->SetVisible(false);
    const std::optional<std::size_t> i = AbaDoBanco(inteiro(q.FieldByName("CODIGO_BANCO_MODALIDADE")), LeiautePagFor);
    if (i) {
        AbaControles& a = Abas[*i];
        const AbaBanco& def = AbasBanco()[*i];
        const std::string codigo = q.FieldByName("MODALIDADE_PAGAMENTO").AsString();
        // Banks with database lists take their own path, since there the form also decides what a
        // new row starts with. The other banks are answered by a table of pages.
        if (BancoComFormasListadas(def.Banco)) {
            mostraFormaListada(a, def.Banco, codigo);
        } else if (auto p = PaginaDaFormaLancamento(def.Banco, LeiautePagFor == kLeiauteCnab240, codigo)) {
            mostraPagina(a, p->Pagina, p->SoEssaPagina, p->Intocada);
            // The caption is changed only when the form brings one, so a page shared by several
            // forms otherwise keeps the last caption it was given.
            if (p->Titulo)
                a.Lista[p->Pagina].Pagina->SetCaption(p->Titulo);
            if (def.Banco == 33)
                Paineis.paginaSantander(a, p->Pagina);
            const bool fgts = q.FieldByName("PAGAMENTO_FGTS").AsFloat() == 1;
            // Some forms show the tax pages next to their own when the row is marked as an FGTS
            // payment. They are made visible after mostraPagina, which would have hidden them.
            if (p->TributoComFgts && fgts)
                for (PaginaControles& pc : a.Lista)
                    if (pc.Tipo == TipoPagina::Tributo)
                        pc.Pagina->SetTabVisible(true);
            // Showing a row that is merely browsed must not write to it. The plain Finalidade
            // comes second and therefore wins if a form carries both; FinalidadeSemFgts is skipped
            // on an FGTS row.
            if (emEdicao(q)) {
                if (p->FinalidadeSemFgts && !fgts)
                    q.FieldByName("FINALIDADE_DOC").SetAsString(p->FinalidadeSemFgts);
                if (p->Finalidade)
                    q.FieldByName("FINALIDADE_DOC").SetAsString(p->Finalidade);
            }
            // Skipped where both names stand for the same panel: hiding the document part would
            // then hide the payee's name with it.
            if (p->Favorecido && a.Favorecido != a.DadosFavorecido)
                a.Favorecido->SetVisible(*p->Favorecido);
            if (p->DadosFavorecido && a.Favorecido != a.DadosFavorecido)
                a.DadosFavorecido->SetVisible(*p->DadosFavorecido);
            // The grid is laid out from the bar-code type, so a row without one (empty or 0) has
            // no grid to build.
            if (a.Lista[p->Pagina].Tipo == TipoPagina::Boleto && q.FieldByName("ID_TIPO_CODBAR").AsFloat() > 0)
                MontaGradeBoleto(q, CodigoBarra, Q_Grid);
        } else if (a.Paginas->ActivePage() == nullptr || !a.Paginas->ActivePage()->TabVisible()) {
            // A code the bank's table does not name: its first page, so the tab is never empty.
            mostraPagina(a, 0, false);
        }
        if (def.Banco == 745)
            if (auto* filial = FindComponent<ui::TPanel>("pnlFilialCCCtb")) {
                // The branch only for form "073"; its label read when the credit page shows.
                filial->SetVisible(sys::trim(codigo) == "073");
                // The branch label is refreshed only while the credit page, the first in the
                // bank's list, is visible. The argument is not used by the handler, which reads
                // the code from the row.
                if (a.Lista[0].Pagina->TabVisible())
                    dbeFilialCitiBankExit(filial);
            }
    }
    Leiaute.leiauteContasAoMostrar();
    Tributos.AjustaPaineisTributo();
    Servicos.AjustaServicos();
    valoresFavorecido();
    // Recorded last: until here the member still holds the form shown before, which
    // mostraFormaListada compares with the new code, and FormaListadaChange passes on as the
    // previous form.
    formaMostrada_ = q.FieldByName("MODALIDADE_PAGAMENTO").AsString();
}

// Reopens the lists that depend on the modality bank, each with the bank as its parameter. A row
// without a bank asks for bank 0, so the lists do not keep the entries of the bank before. Whoever
// reads them after a bank change must call this first.
void TF_Titulo_Pagar_Detalhe_Modalidade::AtualizaListasBanco()
{
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    const std::optional<int> banco = inteiro(q.FieldByName("CODIGO_BANCO_MODALIDADE"));
    for (db::Query* l : {&Q_ModalidadePagFor, &Q_FinalidadeDocPagto, &Q_CompTipoServicoPagto, &Q_FinalidadeTedPagto}) {
        l->Close();
        l->ParamByName("CODIGO_BANCO").SetAsInteger(banco.value_or(0));
        l->Open();
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::FormaListadaChange(ui::Component* Sender)
{
    auto* lista = dynamic_cast<ui::TDBLookupComboBox*>(Sender);
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    // The lookup stores the code; the caption is copied from its text so that the row carries
    // both, as it does for banks with a fixed list.
    if (lista && emEdicao(q))
        q.FieldByName("DESCRICAO_MODALIDADE").SetAsString(lista->Text());
    // The lookup has written the new code: the one before is the one the pages were set up for.
    contaDaNovaForma(formaMostrada_);
    // Must follow contaDaNovaForma, because it overwrites formaMostrada_, the form that call needs
    // as the previous one.
    MostraFormaLancamento();
}

// Works in two rounds. The first asks PaginaDaFormaListada which page the code has and applies its
// writes; the second reads the row again and asks PreparaFormaListada what the row takes for this
// form. The order matters, because the second round judges the key type, bank and document as the
// first one left them. A code without a page leaves the page control hidden.
void TF_Titulo_Pagar_Detalhe_Modalidade::mostraFormaListada(AbaControles& a, int banco, const std::string& codigo)
{
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    const bool inserindo = q.State() == db::DataSetState::Insert;
    // Every page hidden, the payee shown; then the code's page alone.
    a.Paginas->SetVisible(false);
    for (PaginaControles& p : a.Lista)
        p.Pagina->SetTabVisible(false);
    a.Favorecido->SetVisible(true);
    a.DadosFavorecido->SetVisible(true);
    // The last argument says whether the form differs from the one shown before, so that redrawing
    // the same form can be told from choosing another.
    const PaginaListada p = PaginaDaFormaListada(banco, codigo, inserindo, codigo != formaMostrada_);
    Contexto.AplicaEscritas(p.Escritas);
    if (p.Pagina && *p.Pagina < a.Lista.size()) {
        PaginaControles& pc = a.Lista[*p.Pagina];
        mostraPagina(a, *p.Pagina, true);
        if (p.Titulo)
            pc.Pagina->SetCaption(p.Titulo);
        a.Paginas->SetVisible(true);
        if (pc.Tipo == TipoPagina::Boleto && q.FieldByName("ID_TIPO_CODBAR").AsFloat() > 0)
            MontaGradeBoleto(q, CodigoBarra, Q_Grid);
    }
    Listadas.paginaListadaMostrada(a, banco, p);
    LinhaListada l;
    l.Banco = banco;
    l.Codigo = codigo;
    l.Inserindo = inserindo;
    l.UltimaForma = UltimaFormaLancamento;
    l.TipoChave = q.FieldByName("TIPO_CHAVE").AsString();
    l.BancoFornecedor = q.FieldByName("CODIGO_BANCO_FORNECEDOR").AsString();
    l.Documento = q.FieldByName("CNPJ_CPF_FAVORECIDO").AsString();
    const NovaLinhaListada n = PreparaFormaListada(l);
    Contexto.AplicaEscritas(n.Escritas);
    Listadas.novaLinhaListadaAplicada(a, banco, n);
    // The credit page's payee bank as the new row's values leave it (a PIX transfer empties it).
    if (p.BancoDoCredito && p.Pagina && *p.Pagina < a.Lista.size())
        Servicos.bancoDoCreditoListado(a.Lista[*p.Pagina]);
    // Only the slip pages' typed codes are emptied. These edits are not bound to the row, so a
    // change of its columns would not reach them.
    if (n.LimpaCodigoBarras)
        for (PaginaControles& pc : a.Lista)
            if (pc.CodigoBarras && pc.Tipo == TipoPagina::Boleto)
                pc.CodigoBarras->SetText("");
    if (n.FechaGrade)
        Q_Grid.Close();
    // Kept for the next call, where it goes in as UltimaForma. When the rules return none, the
    // earlier value stays.
    if (n.UltimaForma)
        UltimaFormaLancamento = *n.UltimaForma;
    if (p.PixBanrisul) {
        // Banrisul's credit page: the PIX panel open for a PIX transfer only, then the account
        // locked or opened by the key type (which a new row may have taken from the supplier).
        for (const char* c : {"pnlBanrisulPix", "ckb_Banrisul_tipo_chave_pix", "ckb_Banrisul_tipo_conta_pix"})
            if (auto* w = FindComponent<ui::TControl>(c))
                w->SetEnabled(*p.PixBanrisul);
        // The key edit is switched apart from the other controls, through the helper that also
        // serves the account edits. The key-type handler runs after it and finds its control by
        // name, so it needs no sender.
        HabilitaEdicaoCampo(FindComponent<ui::TDBEdit>("edt_Banrisul_chave_pix"), *p.PixBanrisul);
        ckb_Banrisul_tipo_chave_pixClick(nullptr);
    }
}

// Completes the payee of a new row and leaves stored rows alone. The steps build on one another:
// empty columns take the supplier's data, Itaú's payer and drawer are derived, a payee named by
// the title overrides the supplier, and last the columns whose panel is hidden are emptied. Moving
// the clearing up would let the earlier steps fill hidden columns again.
void TF_Titulo_Pagar_Detalhe_Modalidade::valoresFavorecido()
{
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    if (q.State() != db::DataSetState::Insert)
        return;
    db::Query& titulo = modalidades_.Titulo();
    AbaControles* a = Contexto.AbaVisivel();
    const bool favorecido = a && a->Favorecido->Visible();
    // The document panel may lie inside the payee's panel, so it counts as shown only when both
    // are visible.
    const bool dados = a && a->DadosFavorecido->Visible() && favorecido;
    auto vazio = [&](const char* c) { return CampoVazio(q.FieldByName(c)); };
    if (favorecido && vazio("RAZAO_SOCIAL_FAVORECIDO"))
        q.FieldByName("RAZAO_SOCIAL_FAVORECIDO").SetValue(titulo.FieldByName("RAZAO_SOCIAL_FORNECEDOR").Value());
    if (dados && vazio("CNPJ_CPF_FAVORECIDO")) {
        q.FieldByName("TIPO_PESSOA_FAVORECIDO").SetValue(titulo.FieldByName("TIPO_PESSOA_FORNECEDOR").Value());
        q.FieldByName("CNPJ_CPF_FAVORECIDO").SetValue(titulo.FieldByName("CGC_FORNECEDOR").Value());
    }
    // The Itaú payer and drawer: only on that bank, on a new row.
    if (a && AbasBanco()[static_cast<std::size_t>(a - Abas.data())].Banco == 341) {
        // The company is read for each call, since the title shown may belong to another one than
        // the last.
        Q_EmpresaLocal.Close();
        Q_EmpresaLocal.ParamByName("CODIGO_EMPRESA").SetValue(titulo.FieldByName("CODIGO_EMPRESA_LOCAL").Value());
        Q_EmpresaLocal.Open();
        if (vazio("RAZAO_SOCIAL_SACADOR"))
            q.FieldByName("RAZAO_SOCIAL_SACADOR").SetValue(q.FieldByName("RAZAO_SOCIAL_FAVORECIDO").Value());
        // The payer's name, person type and document are filled together, on the strength of the
        // name alone: once a name is there, none of the three is touched.
        if (!Q_EmpresaLocal.IsEmpty() && vazio("RAZAO_SOCIAL_PAGADOR")) {
            q.FieldByName("RAZAO_SOCIAL_PAGADOR").SetValue(Q_EmpresaLocal.FieldByName("RAZAO_SOCIAL").Value());
            q.FieldByName("TIPO_PESSOA_PAGADOR").SetValue(Q_EmpresaLocal.FieldByName("TIPO_PESSOA").Value());
            q.FieldByName("CNPJ_CPF_PAGADOR").SetValue(Q_EmpresaLocal.FieldByName("CGC").Value());
        }
        if (vazio("CNPJ_CPF_SACADOR")) {
            q.FieldByName("CNPJ_CPF_SACADOR").SetValue(q.FieldByName("CNPJ_CPF_FAVORECIDO").Value());
            q.FieldByName("TIPO_PESSOA_SACADOR").SetValue(q.FieldByName("TIPO_PESSOA_FAVORECIDO").Value());
        }
    }
    // A title with a payee of its own pays that payee and its account.
    if (titulo.FieldByName("CODIGO_FAVORECIDO").AsFloat() != 0) {
        // The title's query may lack one of these columns, so they are looked up with FindField;
        // an absent one leaves the row's value in place. Present ones overwrite, even with an
        // empty value.
        const std::pair<const char*, const char*> de[] = {{"TIPO_PESSOA_FAVORECIDO", "TIPO_PESSOA_FAVORECIDO_CCE"},
                                                          {"CNPJ_CPF_FAVORECIDO", "CGC_FAVORECIDO"},
                                                          {"RAZAO_SOCIAL_FAVORECIDO", "RAZAO_FAVORECIDO"}};
        for (const auto& [para, origem] : de)
            if (db::Field* f = titulo.FindField(origem))
                q.FieldByName(para).SetValue(f->Value());
        for (const auto& [para, origem] : kContaDoFavorecido)
            if (db::Field* f = titulo.FindField(origem))
                q.FieldByName(para).SetValue(f->Value());
    }
    // The bank's own payee controls hidden: the row carries no payee.
    if (a && !favorecido)
        q.FieldByName("RAZAO_SOCIAL_FAVORECIDO").Clear();
    // Separate from the name above: a bank page can show the payee's name while its document panel
    // is hidden, and then only the person type and the document are emptied. With no visible tab
    // nothing is cleared.
    if (a && !dados) {
        q.FieldByName("TIPO_PESSOA_FAVORECIDO").Clear();
        q.FieldByName("CNPJ_CPF_FAVORECIDO").Clear();
    }
    // A person type emptied so is the supplier's on reopening (the rows' query shows it for an
    // empty one): the row takes it now, so the save stores what a reopen shows.
    tipoPessoaDoFornecedor(q, titulo.FieldByName("CODIGO_FORNECEDOR").Value());
}

void TF_Titulo_Pagar_Detalhe_Modalidade::tipoPessoaDoFornecedor(db::Query& q, const db::Variant& fornecedor)
{
    if (!CampoVazio(q.FieldByName("TIPO_PESSOA_FAVORECIDO")))
        return;
    // A failed read is logged and the column left empty, because a missing person type is no
    // reason to stop the screen from opening.
    try {
        q.FieldByName("TIPO_PESSOA_FAVORECIDO")
            .SetValue(BuscaCampo("ZEPTA_MAT.Fornecedor", "tipo_pessoa", "Codigo_Fornecedor", fornecedor));
    } catch (const std::exception& e) {
        std::cerr << "F_Titulo_Pagar_Detalhe_Modalidade: the supplier's tipo_pessoa was not read: " << e.what() << '\n';
    }
}

// Works in both directions: it locks the payee's account when the title names a payee and opens it
// when it does not, since the same screen is reused for other rows. Because opening touches the
// edits of all pages at once, the narrower locks of Banrisul's PIX and of the form of payment are
// applied again at the end.
void TF_Titulo_Pagar_Detalhe_Modalidade::bloqueiaFavorecido()
{
    db::Query& titulo = modalidades_.Titulo();
    const bool temFavorecido = titulo.FieldByName("CODIGO_FAVORECIDO").AsFloat() > 0;
    B_AtualizaFornecedor->SetEnabled(!temFavorecido);
    for (AbaControles& a : Abas)
        for (PaginaControles& p : a.Lista)
            if (p.PesquisaBanco)
                p.PesquisaBanco->SetEnabled(!temFavorecido);
    // The edits are found by the column they show, not by name, so the same account field is
    // locked on each bank's page, whatever its control is called.
    for (ui::Component* c : ComponentList()) {
        if (auto* e = dynamic_cast<ui::TDBEdit*>(c)) {
            for (const char* f : kCamposFavorecido)
                if (e->DataField() == f) {
                    e->SetReadOnly(temFavorecido);
                    e->SetColor(temFavorecido ? ui::clBtnFace : ui::clWindow);
                }
        } else if (auto* r = dynamic_cast<ui::TDBRadioGroup*>(c); r && r->DataField() == "TIPO_PESSOA_FAVORECIDO") {
            r->SetReadOnly(temFavorecido);
        }
    }
    // Opening the account above must not undo Banrisul's PIX lock.
    if (Aba("tabBanrisul")->TabVisible())
        ckb_Banrisul_tipo_chave_pixClick(nullptr);
    // Nor the payee banks the form of payment closes.
    Servicos.AjustaServicos();
}

// Takes the row as text, column by column, for comparison with an earlier copy. A value that was
// changed and then changed back counts as unchanged. A closed dataset gives an empty map.
std::map<std::string, std::string> TF_Titulo_Pagar_Detalhe_Modalidade::valoresDaLinha() const
{
    std::map<std::string, std::string> v;
    const db::Query& q = modalidades_.Q_Titulo_Modalidade;
    if (!q.Active())
        return v;
    for (int i = 0; i < q.FieldCount(); ++i)
        v[q.Fields(i).FieldName()] = q.Fields(i).AsString();
    return v;
}

// Fills the payee's account when the form changes from one that pays no account to one that does.
// Without it, the columns emptied for a PIX transfer would stay empty after the user moves on to a
// credit in account. Between two forms that both pay an account nothing is written.
void TF_Titulo_Pagar_Detalhe_Modalidade::contaDaNovaForma(const std::string& anterior)
{
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    if (!emEdicao(q))
        return;
    const std::optional<int> banco = inteiro(q.FieldByName("CODIGO_BANCO_MODALIDADE"));
    const std::string forma = q.FieldByName("MODALIDADE_PAGAMENTO").AsString();
    // True for a column the previous form did without, the new form needs, and the row does not
    // have. A value already in the row is therefore kept.
    const auto paga = [&](const char* coluna) {
        return FormaSemConta(banco, LeiautePagFor, anterior, coluna) &&
            !FormaSemConta(banco, LeiautePagFor, forma, coluna) && CampoVazio(q.FieldByName(coluna));
    };
    db::Query& titulo = modalidades_.Titulo();
    if (titulo.FieldByName("CODIGO_FAVORECIDO").AsFloat() != 0) {
        for (const auto& [para, origem] : kContaDoFavorecido)
            if (db::Field* f = titulo.FindField(origem); f && paga(para))
                q.FieldByName(para).SetValue(f->Value());
        // A payee named by the title ends the matter here, even if its account has gaps: the
        // supplier's account is not mixed into another payee's.
        return;
    }
    contaPadraoDoFornecedor(q, titulo.FieldByName("CODIGO_FORNECEDOR").Value(), paga);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::contaPadraoDoFornecedor(db::Query& q, const db::Variant& fornecedor,
                                                                 const std::function<bool(const char*)>& paga)
{
    // Each empty one of the payee's bank, agency and account takes the supplier's, and where the
    // supplier has none, that of its entity's first active account: what the rows' query shows
    // for an empty column is on the new row too, so the save stores it. Failures leave it empty.
    struct Padrao {
        const char *Coluna, *DoFornecedor, *DaEntidade;
    };
    const Padrao padrao[] = {{"CODIGO_BANCO_FORNECEDOR", "codigo_banco", "CODIGO_BANCO"},
                             {"CONTA_CORRENTE_FORNECEDOR", "conta_corrente_fornecedor", "CONTA"},
                             {"DIGITO_CONTA_FORNECEDOR", "digito_conta_corrente", "DIGITO_CONTA"},
                             {"CODIGO_AGENCIA_FORNECEDOR", "codigo_agencia", "AGENCIA"},
                             {"DIGITO_AGENCIA_FORNECEDOR", "digito_agencia", "DIGITO_AGENCIA"}};
    // The caller may bring its own test for which columns to fill. Without one, as for a new row
    // being shown, being empty is enough.
    auto vazio = [&](const char* coluna) { return paga ? paga(coluna) : CampoVazio(q.FieldByName(coluna)); };
    for (const Padrao& p : padrao) {
        if (!vazio(p.Coluna))
            continue;
        // The reads are guarded one by one, so a failure on one column is logged and the others
        // are still tried.
        try {
            q.FieldByName(p.Coluna).SetValue(
                BuscaCampo("ZEPTA_MAT.Fornecedor", p.DoFornecedor, "Codigo_Fornecedor", fornecedor));
        } catch (const std::exception& e) {
            std::cerr << "F_Titulo_Pagar_Detalhe_Modalidade: the supplier's " << p.DoFornecedor
                      << " was not read: " << e.what() << '\n';
        }
    }
    // A new row's payee person type too, as the rows' query shows the supplier's for an empty one.
    if (!paga)
        tipoPessoaDoFornecedor(q, fornecedor);
    // The second source. The lowest id among the active accounts of the supplier's entity counts
    // as its first account, so the choice is the same on each call.
    try {
        Consulta conta("SELECT C.CODIGO_BANCO, C.AGENCIA, C.DIGITO_AGENCIA, C.CONTA, C.DIGITO_CONTA\n"
                       "  FROM ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE C\n"
                       " WHERE C.ID_CONTA_CORRENTE_ENTIDADE = (SELECT MIN(C2.ID_CONTA_CORRENTE_ENTIDADE)\n"
                       "          FROM ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE C2, ZEPTA_MAT.FORNECEDOR F\n"
                       "         WHERE F.CODIGO_FORNECEDOR = :FORNECEDOR AND C2.ID_ENTIDADE = F.ID_ENTIDADE\n"
                       "           AND C2.ATIVA = 1)");
        conta.valor("FORNECEDOR", fornecedor);
        db::Query& c = conta.abre();
        if (c.IsEmpty())
            return;
        // The test is asked again, so a column filled from the supplier a moment ago is skipped.
        // Suppose the supplier gave a bank and an agency but no account: only the account and the
        // digits still empty come from here.
        for (const Padrao& p : padrao)
            if (vazio(p.Coluna) && !c.FieldByName(p.DaEntidade).IsNull())
                q.FieldByName(p.Coluna).SetValue(c.FieldByName(p.DaEntidade).Value());
    } catch (const std::exception& e) {
        std::cerr << "F_Titulo_Pagar_Detalhe_Modalidade: the entity's account was not read: " << e.what() << '\n';
    }
}

// Prepares the screen for the row it is opened on, and depends on the order of its steps. The
// layout is known before the tab is chosen; the default account comes before the PIX forms empty
// it; the lock on the payee comes after the pages are set up; the snapshot of the row is taken at
// the very end. A new step that writes to the row belongs before that snapshot, or closing will
// take its change for the user's.
void TF_Titulo_Pagar_Detalhe_Modalidade::FormShow(ui::Component* Sender)
{
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    MainTable = &q;
    // Up for the whole method and lowered on leaving it, also by an exception. While it is up,
    // nomeBancoListado gives its message at most once, however many steps of the show ask for the
    // bank's name.
    const sys::ScopedFlag mostrando(mostrando_);
    bancoListadoDito_ = false;
    const bool nova = q.State() == db::DataSetState::Insert;
    // A stored row is shown under the layout it was saved with. A new row has none of its own yet
    // and keeps the one the screen already holds.
    if (!nova && q.Active())
        LeiautePagFor = q.FieldByName("LEIAUTE_PAGFOR").AsString();
    // The pages are set up for this row's form: showing it changes no choice.
    formaMostrada_ = q.Active() ? q.FieldByName("MODALIDADE_PAGAMENTO").AsString() : std::string();
    if (auto* p = FindComponent<ui::TPanel>("pnlPagadorItau"))
        p->SetVisible(false);
    MostraTabBanco();
    TF_DetailGrid2::FormShow(Sender);
    // Drops any slip fields left in the grid; the MostraFormaLancamento further down builds it
    // again if this row has a bar-code type.
    Q_Grid.Close();
    Paineis.bancoBradescoAoMostrar();
    // The slip boxes show the row's stored bar code (the layout choices below start on the bar
    // code), empty on a row without one.
    const std::string codigoGravado = q.Active() ? q.FieldByName("CODIGO_BARRA_BOLETO").AsString() : "";
    for (AbaControles& a : Abas)
        for (PaginaControles& p : a.Lista)
            if (p.CodigoBarras)
                p.CodigoBarras->SetText(codigoGravado);
    Paineis.leiautesAoMostrar();
    // The Banco do Brasil list writes its code's values again, then the pages are set up anew.
    Paineis.AplicaFormaLancamentoBB();
    MostraFormaLancamento();
    const std::string forma = q.Active() ? sys::trim(q.FieldByName("MODALIDADE_PAGAMENTO").AsString()) : "";
    db::Query& titulo = modalidades_.Titulo();
    // Only a new row gets the supplier's account. On a stored one an empty account may be what was
    // saved.
    if (nova)
        contaPadraoDoFornecedor(q, titulo.FieldByName("CODIGO_FORNECEDOR").Value());
    // A PIX row pays by key or by QR code, so the account and the unused one of the two are
    // emptied. Form "45" drops the QR code, form "47" the key and its type. This comes after the
    // default account, which a new "45" row would otherwise keep. A new "47" row is left as its
    // earlier steps filled it.
    if (emEdicao(q) && (forma == "45" || (forma == "47" && !nova))) {
        for (const char* c : {"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR",
                              "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"})
            q.FieldByName(c).Clear();
        if (forma == "45")
            q.FieldByName("PIX_QRCODE").Clear();
        else {
            q.FieldByName("TIPO_CHAVE").Clear();
            q.FieldByName("CHAVE_PIX").Clear();
        }
    }
    bloqueiaFavorecido();
    Listas.AjustaEfeitosListaFixa(false);
    ConfiguraPortaLeitor();
    // Starts from the row's own bank, so that merely passing through the bank edit is not taken
    // for a change and does not replace the row's bar-code type.
    UltimoBancoFornecedor = q.Active() ? q.FieldByName("CODIGO_BANCO_FORNECEDOR").AsString() : "";
    nomesDasPaginas();
    // What FormClose compares with. It has to be the last step, so that everything the show itself
    // wrote or cleared is already part of it.
    aoMostrar_ = valoresDaLinha();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::FormClose(ui::Component* Sender, ui::CloseAction& Action)
{
    // What the show steps cleared on a stored row is not the user's change: closing with nothing
    // else changed asks nothing and leaves the row as stored.
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    // Limited to a stored row under edit. A new row goes on to the base's closing even if nothing
    // was typed, since cancelling it here would drop it without a question.
    if (q.State() == db::DataSetState::Edit && valoresDaLinha() == aoMostrar_)
        q.Cancel();
    TF_DetailGrid2::FormClose(Sender, Action);
    // With CloseAction::None the screen stays open, and so does the reader's port.
    if (Action != ui::CloseAction::None && ComPortLeitor->isOpen())
        ComPortLeitor->close();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ConfiguraPortaLeitor()
{
    // Every show starts from the port's design and the workstation's parameters.
    ParametroAtualLeitor = ParametroLeitor {"COM2", 9600, 8, 1, "Nenhum", "Hardware"};
    ComDataPacketLeitor.clear();
    // Declared outside the try so that the handler can still see which stop bits were asked for
    // and add the hint about one and a half.
    PortaLeitor porta;
    try {
        if (ComPortLeitor->isOpen())
            ComPortLeitor->close();
        Q_ParametroPerifericos.Close();
        Q_ParametroPerifericos.ParamByName("CODIGO_EMPRESA").SetValue(EmpresaAtual());
        Q_ParametroPerifericos.ParamByName("ESTACAO").SetAsString(sys::upperCase(NomeComputadorCliente()));
        Q_ParametroPerifericos.Open();
        // A workstation without a parameter row has no reader: the port stays closed, without a
        // message.
        if (Q_ParametroPerifericos.IsEmpty())
            return;
        // Keeps an unset number apart from 0, so that ConfiguraLeitor can tell a missing setting
        // from a stored one.
        auto numero = [&](const char* c) -> std::optional<double> {
            const db::Field& f = Q_ParametroPerifericos.FieldByName(c);
            return f.IsNull() ? std::nullopt : std::optional<double>(f.AsFloat());
        };
        ParametroLeitor& p = ParametroAtualLeitor;
        p.Porta = Q_ParametroPerifericos.FieldByName("PORTA_LEITOR").AsString();
        p.Velocidade = numero("BITS_SEGUNDOS_LEITOR");
        p.BitsDados = numero("BITS_DADOS_LEITOR");
        p.BitsParada = numero("BITS_PARADA_LEITOR");
        p.Paridade = Q_ParametroPerifericos.FieldByName("PARIDADE_LEITOR").AsString();
        p.ControleFluxo = Q_ParametroPerifericos.FieldByName("CONTROLE_FLUXO_LEITOR").AsString();
        porta = ConfiguraLeitor(p, AceitaDispositivoLeitor);
        abrePortaLeitor(p);
    } catch (const std::exception& e) {
        std::cerr << "F_Titulo_Pagar_Detalhe_Modalidade: the reader's port: " << e.what() << '\n';
        std::string msg = MsgErroLeitor;
        if (porta.Ajustes.stopBits == sys::SerialSettings::StopBits::OneAndHalf)
            msg += std::string("\r") + MsgLeitorParada15;
        ui::MessageDlg(msg, ui::MsgDlgType::Error, ui::mbOK);
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::abrePortaLeitor(const ParametroLeitor& p)
{
    // Turns the parameters into a device and its settings. A port name the filter does not accept
    // comes back as an empty device and is raised as an error, so both callers deal with it in the
    // same place as a port that fails to open.
    const PortaLeitor porta = ConfiguraLeitor(p, AceitaDispositivoLeitor);
    if (porta.Dispositivo.empty())
        throw std::runtime_error("port name refused: " + p.Porta);
    // Half a packet left from the previous connection must not be joined to the first bytes of
    // this one.
    ComDataPacketLeitor.clear();
    ComPortLeitor->open(porta.Dispositivo, porta.Ajustes);
}

// Called by the port whenever it opens or closes, so the timer, the lamps and the labels follow
// the real state and no other code has to switch them. Pages without a lamp or label are passed
// over.
void TF_Titulo_Pagar_Detalhe_Modalidade::ComLedChange(bool Ligado)
{
    TimerLeitor->SetEnabled(Ligado);
    for (AbaControles& a : Abas)
        for (PaginaControles& p : a.Lista) {
            if (p.Lampada)
                p.Lampada->Font().SetColor(Ligado ? ui::clGreen : ui::clGray);
            if (p.RotuloLeitor)
                p.RotuloLeitor->SetCaption(Ligado ? kLeitorAtivado : kLeitorDesativado);
        }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::TimerLeitorTimer(ui::Component*)
{
    if (!ComPortLeitor->isOpen())
        return;
    // Packets are collected first and handled after the reading is done, because handling one can
    // open a message box. Those completed before a read error are still delivered.
    std::vector<std::string> pacotes;
    try {
        // Reads without waiting until the port has nothing more. A block may hold part of a code,
        // one code or several, so feed returns the packets completed so far and keeps the rest for
        // the next tick.
        for (std::string b = ComPortLeitor->read(0); !b.empty(); b = ComPortLeitor->read(0))
            for (std::string& pacote : ComDataPacketLeitor.feed(b))
                pacotes.push_back(std::move(pacote));
    } catch (const std::exception& e) {
        // A reader pulled out: the port closes and the lamps go off.
        std::cerr << "F_Titulo_Pagar_Detalhe_Modalidade: the reader's port: " << e.what() << '\n';
        // Closing fires the state listener, which stops this timer, so the same failure is not met
        // again at the next tick.
        ComPortLeitor->close();
    }
    for (const std::string& pacote : pacotes)
        ComDataPacketLeitorPacket(this, pacote);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ComDataPacketLeitorPacket(ui::Component*, const std::string& Str)
{
    // Cuts blanks and control characters from both ends: "\r\n123\r" becomes "123". The casts keep
    // bytes above 127 from being negative and so counting as blanks. A packet of nothing else ends
    // as an empty text.
    std::size_t i = 0, f = Str.size();
    while (i < f && static_cast<unsigned char>(Str[i]) <= ' ')
        ++i;
    while (f > i && static_cast<unsigned char>(Str[f - 1]) <= ' ')
        --f;
    const std::string texto = Str.substr(i, f - i);
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    if (!q.Active())
        return;
    // The target follows from the row, not from the focus: bank, layout and form name the page,
    // and the code goes into that page's edit wherever the cursor stands.
    const char* pagina = PaginaDoLeitor(inteiro(q.FieldByName("CODIGO_BANCO_MODALIDADE")), LeiautePagFor,
                                        q.FieldByName("MODALIDADE_PAGAMENTO").AsString());
    ui::TCustomEdit* destino = nullptr;
    // A page has either the free edit or the bound one, depending on its type; the first that
    // exists is taken. If the row's form has no page for the reader, or the page has neither edit,
    // the user is told below.
    if (pagina)
        for (const char* prefixo : {"edtCodigoBarras", "dbeCodigoBarras"})
            if (!destino)
                destino = FindComponent<ui::TCustomEdit>(prefixo + std::string(pagina));
    if (!destino) {
        ui::MessageDlg(MsgLeitorSemBanco, ui::MsgDlgType::Error, ui::mbOK);
        return;
    }
    destino->UserSetText(texto);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::B_LeitorClick(ui::Component*)
{
    // The port's set-up: closed while it is changed, opened again with what was chosen (or with
    // what it had). A failure here is not a message: the lamps show it.
    try {
        if (ComPortLeitor->isOpen())
            ComPortLeitor->close();
        // The dialog's outcome is handed back as a pair, so nothing outside this function needs
        // the dialog itself.
        const auto [confirmou, escolhido] = ComDialogo<TF_ConfiguraLeitor>(this, [this](TF_ConfiguraLeitor& d) {
            d.Parametro = ParametroAtualLeitor;
            d.Aceita = AceitaDispositivoLeitor;
            d.ShowModal();
            return std::pair {d.Confirmou, d.Parametro};
        });
        if (confirmou)
            ParametroAtualLeitor = escolhido;
        // Reached also when the dialog is cancelled, because the port was closed above and has to
        // be opened again with the earlier settings.
        if (!ComPortLeitor->isOpen())
            abrePortaLeitor(ParametroAtualLeitor);
    } catch (const std::exception& e) {
        std::cerr << "F_Titulo_Pagar_Detalhe_Modalidade: the reader's set-up: " << e.what() << '\n';
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::Grava()
{
    // Runs ahead of the base's save. A refusal leaves this method at once, so the row is not
    // posted and the user can go on editing it.
    RecusaSe(RecusaGravaBanrisul(modalidades_.EntradaDaLinha()), this);
    TF_DetailGrid2::Grava();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::conferePixBradesco()
{
    // The key-type choice exists as long as the screen does, so the visible tab is what tells
    // whether its rules concern this row. On other tabs nothing is checked.
    if (Aba("TabBradescoCNAB240")->TabVisible())
        if (auto* r = FindComponent<ui::TDBRadioGroup>("rgTipoChaveTabPix"))
            conferePix(*r);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::B_GravaClick(ui::Component* Sender)
{
    // The Bradesco PIX key is checked as when it is left; then the base's save and close.
    conferePixBradesco();
    TF_DetailGrid2::B_GravaClick(Sender);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton7Click(ui::Component*) { CadastrarBancos(); }

// Brings the screen in line with the bank just entered: reads the bank's name and file layout,
// proposes the payee's bank, and shows the matching tab. Leaving the edit with an empty or zero
// bank skips the reads and goes straight to the tabs. The search button calls this too, after it
// has written its choice.
void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit2Exit(ui::Component*)
{
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    if (!q.Active())
        return;
    const std::optional<int> banco = inteiro(q.FieldByName("CODIGO_BANCO_MODALIDADE"));
    if (banco.value_or(0) != 0) {
        // Both reads accept only banks set up for electronic payment files. Any other bank gives
        // no layout and ends in the refusal below.
        const char* const condicao = " REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL ";
        const db::Variant leiaute =
            BuscaCampo("ZEPTA_FIN.BANCO", "LEIAUTE_PAGFOR", "CODIGO_BANCO", db::Variant(*banco), condicao);
        if (emEdicao(q)) {
            // The payee's own bank, over an empty one on a new row, always on a stored row; not
            // where the title's payee locks the account, nor on a form that pays no account.
            db::Field& f = q.FieldByName("CODIGO_BANCO_FORNECEDOR");
            const bool trava = modalidades_.Titulo().FieldByName("CODIGO_FAVORECIDO").AsFloat() > 0;
            const bool nova = q.State() == db::DataSetState::Insert;
            // Uses the layout just read, because LeiautePagFor still holds the one of the previous
            // bank and is replaced only further down.
            const bool semConta = FormaSemConta(banco, leiaute.isNull() ? std::string() : sys::trim(leiaute.asText()),
                                                q.FieldByName("MODALIDADE_PAGAMENTO").AsString(), f.FieldName());
            const db::Variant doFavorecido = bancoDoFavorecido();
            // On a new row a payee bank already there is kept, for example one typed before the
            // modality bank was changed; a stored row takes the payee's own bank again. The bank's
            // name is refreshed either way, so it cannot disagree with the code.
            if (!doFavorecido.isNull() && !f.ReadOnly() && !trava && !semConta && (!nova || CampoVazio(f)))
                f.SetValue(doFavorecido);
            nomeBancoCredito();
        }
        const db::Variant nome = BuscaCampo("ZEPTA_FIN.BANCO", "NOME", "CODIGO_BANCO", db::Variant(*banco), condicao);
        if (emEdicao(q))
            q.FieldByName("BANCO_MODALIDADE").SetValue(nome);
        LeiautePagFor = leiaute.isNull() ? std::string() : sys::trim(leiaute.asText());
        // The tabs are hidden before the refusal, since the refusal leaves the method and
        // MostraTabBanco is not reached. Otherwise the previous bank's tab would stay open for a
        // bank that has none.
        if (LeiautePagFor.empty()) {
            for (AbaControles& a : Abas)
                a.Aba->SetTabVisible(false);
            RecusaSe(Recusa {"Banco não Localizado! Por favor, verifique!", ui::MsgDlgType::Error});
        }
    }
    MostraTabBanco();
    Listas.AjustaEfeitosListaFixa(false);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton6Click(ui::Component*)
{
    if (DBEdit2->CanFocus())
        DBEdit2->SetFocus();
    const db::Variant r = forms::PesquisaGlobal("SELECT /*PRG #6018 */ Nome \"Nome\", Codigo_Banco \"Código\"\n"
                                                "  FROM Zepta_Fin.Banco\n"
                                                " WHERE REMESSA_PAGAMENTO_ELETRONICO is not null",
                                                {}, 2, 1, forms::OperadorContendo, forms::pgWordSearch);
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    if (r.isNull() || !q.Active())
        return;
    // The choice was made by the user, so a row that was only being browsed is put in edit before
    // it is written.
    if (!emEdicao(q))
        q.Edit();
    q.FieldByName("CODIGO_BANCO_MODALIDADE").SetValue(r);
    // The value came from the search and not from typing, so the steps of leaving the edit are run
    // here.
    DBEdit2Exit(SpeedButton6);
}

// Returns the bank's default bar-code type, or 0 for no bank or no default. Should a bank have
// several defaults, the lowest id is taken, so the answer does not vary.
int TipoCodBarPadrao(const db::Variant& Banco)
{
    if (Banco.isNull())
        return 0;
    Consulta c("SELECT ID_TIPO_CODBAR FROM ZEPTA_FIN.TIPO_CODBAR"
               " WHERE CODIGO_BANCO = :CODIGO_BANCO AND CODIGO_BARRA_PADRAO = 1 ORDER BY ID_TIPO_CODBAR");
    c.valor("CODIGO_BANCO", Banco);
    db::Query& r = c.abre();
    return r.IsEmpty() ? 0 : static_cast<int>(r.Fields(0).AsFloat());
}

std::pair<std::size_t, TF_Titulo_Pagar_Detalhe_Modalidade::PaginaControles*>
TF_Titulo_Pagar_Detalhe_Modalidade::paginaDe(ui::Component* controle)
{
    // Finds the tab and page that own a control of the payee's bank or bar-code type, which lets
    // one handler serve all pages. The null test comes with the comparison because a page's
    // missing controls are null too, and a null sender would match the first of them.
    for (std::size_t i = 0; i < Abas.size(); ++i)
        for (PaginaControles& p : Abas[i].Lista)
            if (controle &&
                (p.BancoFornecedor == controle || p.PesquisaBanco == controle || p.TipoCodBar == controle ||
                 p.PesquisaTipoCodBar == controle))
                return {i, &p};
    // The index means nothing here; callers test the pointer before using either.
    return {0, nullptr};
}

std::string TF_Titulo_Pagar_Detalhe_Modalidade::descricaoTipoCodBar(const db::Variant& banco, const db::Variant& tipo,
                                                                    bool erros)
{
    // No type on the row means no description, and spares the query.
    if (tipo.isNull() || sys::trim(tipo.asText()).empty())
        return {};
    try {
        // The type of the row's bank only: the bank travels bound.
        const db::Variant d = BuscaCampo("ZEPTA_FIN.TIPO_CODBAR", "DESCRICAO", "ID_TIPO_CODBAR", tipo,
                                         "CODIGO_BANCO = :CODIGO_BANCO", {{"CODIGO_BANCO", banco}});
        return d.isNull() ? std::string() : d.asText();
    } catch (const std::exception& e) {
        // The caller decides what a failed read means: with erros the exception goes on, without
        // it the failure is logged and the name stays empty.
        if (erros)
            throw;
        std::cerr << "F_Titulo_Pagar_Detalhe_Modalidade: the bar-code type " << tipo.asText()
                  << " was not read: " << e.what() << '\n';
        return {};
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::nomesDasPaginas()
{
    // The names beside the payee's bank and the bar-code type on every page are those of the
    // row's codes, never what an earlier row left there.
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    std::string banco, tipo;
    if (q.Active()) {
        const db::Variant codigo = q.FieldByName("CODIGO_BANCO_FORNECEDOR").Value();
        banco = nomeDoBanco(codigo, false);
        // A bar-code type belongs to a bank, so without a payee bank its description is not looked
        // up and the labels are emptied.
        if (!codigo.isNull() && !sys::trim(codigo.asText()).empty())
            tipo = descricaoTipoCodBar(codigo, q.FieldByName("ID_TIPO_CODBAR").Value(), false);
    }
    for (AbaControles& a : Abas)
        for (PaginaControles& p : a.Lista) {
            if (p.RotuloBanco)
                p.RotuloBanco->SetCaption(banco);
            if (p.RotuloTipoCodBar)
                p.RotuloTipoCodBar->SetCaption(tipo);
        }
}

std::string TF_Titulo_Pagar_Detalhe_Modalidade::nomeDoBanco(const db::Variant& banco, bool erros)
{
    // Three cases end in an empty text: no code on the row, a code the bank table does not hold,
    // and, unless erros is set, a read that failed. Callers that must tell the first case from the
    // others check the code themselves.
    if (banco.isNull() || sys::trim(banco.asText()).empty())
        return {};
    try {
        const db::Variant nome = BuscaCampo("ZEPTA_FIN.BANCO", "NOME", "CODIGO_BANCO", banco);
        return nome.isNull() ? std::string() : nome.asText();
    } catch (const std::exception& e) {
        if (erros)
            throw;
        std::cerr << "F_Titulo_Pagar_Detalhe_Modalidade: the name of bank " << banco.asText()
                  << " was not read: " << e.what() << '\n';
        return {};
    }
}

// Serves both kinds of page. On an account credit it refreshes the bank's name kept in the row; on
// a slip it shows the issuer's name and settles the bar-code type, which rebuilds the grid. How
// unknown, empty or zero banks are treated differs by bank and comes from
// RegraBancoFornecedorDoBanco, so differences between banks belong in that table and not here.
void TF_Titulo_Pagar_Detalhe_Modalidade::BancoFornecedorExit(ui::Component* Sender)
{
    auto [aba, p] = paginaDe(Sender);
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    if (!p || !p->BancoFornecedor || !q.Active())
        return;
    const AbaBanco& def = AbasBanco()[aba];
    const RegraBancoFornecedor regra = RegraBancoFornecedorDoBanco(def.Banco, def.Leiaute == LeiauteAba::Cnab240);
    db::Field& banco = q.FieldByName("CODIGO_BANCO_FORNECEDOR");
    const bool semBanco = CampoVazio(banco);
    auto foca = [&] {
        if (p->BancoFornecedor->CanFocus())
            p->BancoFornecedor->SetFocus();
    };
    if (!p->TipoCodBar) {
        // Account credit: the bank's name kept on the row.
        db::Field& credito = q.FieldByName("BANCO_CREDITO");
        // On these banks an unknown code holds the user in the edit: the message comes from
        // nomeBancoListado, then the focus returns and the action is aborted. An empty edit may be
        // left freely.
        if (regra.RecusaDesconhecido) {
            if (sys::trim(p->BancoFornecedor->Text()).empty())
                return;
            if (!nomeBancoListado()) {
                foca();
                sys::Abort();
            }
            return;
        }
        if (!emEdicao(q))
            return;
        // A filled bank takes its name from the table, and one that is not found leaves the name
        // empty. Bank 0 can be exempted by the rule, and an empty bank either clears the name or
        // keeps it, again by rule.
        if (!semBanco && !(regra.ZeroMantemNome && banco.AsFloat() == 0))
            credito.SetAsString(nomeDoBanco(banco.Value(), regra.ErrosDaConsulta));
        else if (semBanco && !regra.VazioMantemNome)
            credito.Clear();
        if (regra.BancoUmSemCompensacao && !semBanco && banco.AsFloat() == 1)
            q.FieldByName("CODIGO_COMPENSACAO").SetAsString("");
        // Tested after the name was written, so it catches a code without a name. Unlike the
        // refusal above it only warns and moves the focus; the row keeps the code.
        if (regra.AvisaSemNome && !semBanco && CampoVazio(credito)) {
            ui::MessageDlg(MsgBancoNaoEncontrado, ui::MsgDlgType::Error, ui::mbOK);
            foca();
        }
        return;
    }
    // Bank slip: the issuer's name, then its bar-code type.
    const std::string nome = nomeDoBanco(banco.Value(), regra.ErrosDaConsulta);
    if (p->RotuloBanco)
        p->RotuloBanco->SetCaption(nome);
    if (regra.AvisaSemNome && nome.empty() && !semBanco) {
        ui::MessageDlg(MsgBancoNaoEncontrado, ui::MsgDlgType::Error, ui::mbOK);
        foca();
    }
    // Tells a changed bank from a mere pass through the edit. With "237" remembered and "341" in
    // the row the default type is fetched; with "237" in both and a type present, only the
    // description and the grid are refreshed. A row without a type asks for the default even if
    // the bank is the same.
    const bool outroBanco = !sys::trim(p->BancoFornecedor->Text()).empty() && banco.AsString() != UltimoBancoFornecedor;
    const db::Field& tipo = q.FieldByName("ID_TIPO_CODBAR");
    if (!outroBanco && !CampoVazio(tipo)) {
        TipoCodBarExit(p->TipoCodBar);
        return;
    }
    tipoPadraoDoBanco();
    TipoCodBarExit(p->TipoCodBar);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::tipoPadraoDoBanco()
{
    // A new bank brings its default type; one without keeps the type there was.
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    const db::Field& banco = q.FieldByName("CODIGO_BANCO_FORNECEDOR");
    const int padrao = TipoCodBarPadrao(banco.Value());
    // Remembered even when the bank has no default type, so that leaving the edit again does not
    // count as another change of bank.
    UltimoBancoFornecedor = banco.AsString();
    if (padrao > 0 && emEdicao(q))
        q.FieldByName("ID_TIPO_CODBAR").SetAsInteger(padrao);
}

namespace {

// The payee's bank asked for first: the focus goes to the page's payee-bank edit.
Recusa bancoPrimeiro(const PaginaControles& p)
{
    return RecusaBancoPrimeiro(p.BancoFornecedor ? p.BancoFornecedor->Name() : std::string());
}

} // namespace

// Shows the description of the type and rebuilds the slip grid for it. Other handlers call it
// after they wrote a type or a bank, so it has to accept being called without the edit having had
// the focus.
void TF_Titulo_Pagar_Detalhe_Modalidade::TipoCodBarExit(ui::Component* Sender)
{
    auto [aba, p] = paginaDe(Sender);
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    if (!p || !p->TipoCodBar || !q.Active())
        return;
    const AbaBanco& def = AbasBanco()[aba];
    const db::Variant banco = q.FieldByName("CODIGO_BANCO_FORNECEDOR").Value();
    // The type is searched within its bank, so a row without a payee bank is stopped here and the
    // user sent to the bank first.
    if (banco.isNull() || sys::trim(banco.asText()).empty())
        Recusar(bancoPrimeiro(*p), this);
    const std::string descricao =
        descricaoTipoCodBar(banco, q.FieldByName("ID_TIPO_CODBAR").Value(),
                            RegraBancoFornecedorDoBanco(def.Banco, def.Leiaute == LeiauteAba::Cnab240).ErrosDaConsulta);
    if (p->RotuloTipoCodBar)
        p->RotuloTipoCodBar->SetCaption(descricao);
    // The grid is laid out for what the user is typing: item 1 of the layout choice is the
    // typeable line, anything else, also a page without the choice, the bar code.
    MontaGradeBoleto(q, p->TipoLeiaute && p->TipoLeiaute->ItemIndex() == 1 ? LinhaDigitavel : CodigoBarra, Q_Grid);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaBancoClick(ui::Component* Sender)
{
    auto [aba, p] = paginaDe(Sender);
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    // F3 reaches a search only while its button may be clicked.
    if (!p || !p->BancoFornecedor || !p->PesquisaBanco->Enabled() || !q.Active())
        return;
    if (p->BancoFornecedor->CanFocus())
        p->BancoFornecedor->SetFocus();
    const db::Variant r = forms::PesquisaGlobal("SELECT /*PRG #6018 */ Nome \"Nome\", Codigo_Banco \"Código\"\n"
                                                "  FROM Zepta_Fin.Banco",
                                                {}, 2, 1, forms::OperadorContendo, forms::pgWordSearch);
    // No choice was made in the search: the row stays as it was, and a browsed row is not put in
    // edit.
    if (r.isNull())
        return;
    if (!emEdicao(q))
        q.Edit();
    q.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsFloat(r.asNumber());
    // Passes the edit as sender, not the button, and runs the same checks as typing the code
    // would: name, default type and grid.
    BancoFornecedorExit(p->BancoFornecedor);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaTipoCodBarClick(ui::Component* Sender)
{
    auto [aba, p] = paginaDe(Sender);
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    if (!p || !p->TipoCodBar || !p->PesquisaTipoCodBar->Enabled() || !q.Active())
        return;
    if (p->TipoCodBar->CanFocus())
        p->TipoCodBar->SetFocus();
    const db::Variant banco = q.FieldByName("CODIGO_BANCO_FORNECEDOR").Value();
    // Without a bank there are no types to list, so the focus moves to the bank edit and the
    // action ends without a message.
    if (banco.isNull() || sys::trim(banco.asText()).empty()) {
        if (p->BancoFornecedor->CanFocus())
            p->BancoFornecedor->SetFocus();
        sys::Abort();
    }
    // The bank travels bound.
    const db::Variant r =
        forms::PesquisaGlobal("SELECT /*PRG #6018 */ descricao \"Descrição\", id_tipo_codbar \"Código\"\n"
                              "  FROM ZEPTA_FIN.TIPO_CODBAR\n"
                              " WHERE Codigo_Banco = :CODIGO_BANCO",
                              {{"CODIGO_BANCO", banco}}, 2, 1, forms::OperadorContendo, forms::pgWordSearch);
    if (r.isNull())
        return;
    if (!emEdicao(q))
        q.Edit();
    q.FieldByName("ID_TIPO_CODBAR").SetValue(r);
    // Refreshes the description and the grid for the type just chosen, as leaving the edit would.
    TipoCodBarExit(p->TipoCodBar);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbeFilialCitiBankExit(ui::Component*)
{
    auto* rotulo = FindComponent<ui::TLabel>("lblFilialCitiBank");
    const db::Query& q = modalidades_.Q_Titulo_Modalidade;
    if (!rotulo)
        return;
    // The name comes from the fixed branch list and not from the database. The sender plays no
    // part, so this can be called from the edit, the search and the page set-up alike.
    rotulo->SetCaption(q.Active() ? FilialCitibankDoCodigo(sys::trim(q.FieldByName("CODIGO_FILIAL").AsString())) : "");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::psqFilialCitiBankClick(ui::Component*)
{
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    auto* edicao = FindComponent<ui::TDBEdit>("dbeFilialCitiBank");
    if (!q.Active() || !edicao)
        return;
    if (edicao->CanFocus())
        edicao->SetFocus();
    // The branch list as the search's rows (constants of the screen, no typed value in them).
    std::string sql;
    // Joins the fixed branches into one statement, a SELECT from DUAL for each with UNION ALL
    // between them, because the search window takes its rows from SQL. Two branches give "SELECT
    // ... FROM DUAL UNION ALL SELECT ... FROM DUAL".
    for (const FilialCitibank& f : FiliaisCitibank())
        sql += std::string(sql.empty() ? "" : " UNION ALL ") + "SELECT '" + f.Codigo + "' \"Código\", '" + f.Filial +
            "' \"Filial\" FROM DUAL";
    const db::Variant r = forms::PesquisaGlobal(sql, {}, 1, 1, 1, forms::pgSingle);
    if (r.isNull())
        return;
    if (!emEdicao(q))
        q.Edit();
    q.FieldByName("CODIGO_FILIAL").SetAsString(r.asText());
    dbeFilialCitiBankExit(edicao);
}

std::pair<std::size_t, TF_Titulo_Pagar_Detalhe_Modalidade::PaginaControles*>
TF_Titulo_Pagar_Detalhe_Modalidade::paginaDoBoleto(ui::Component* controle)
{
    // The counterpart of paginaDe for the controls of the slip's code: the code edit and the
    // layout choice. The null test has the same purpose as there.
    for (std::size_t i = 0; i < Abas.size(); ++i)
        for (PaginaControles& p : Abas[i].Lista)
            if (controle && (p.CodigoBarras == controle || p.TipoLeiaute == controle))
                return {i, &p};
    return {0, nullptr};
}

void TF_Titulo_Pagar_Detalhe_Modalidade::TipoLeiauteClick(ui::Component* Sender)
{
    auto [aba, p] = paginaDoBoleto(Sender);
    if (!p || !p->TipoLeiaute)
        return;
    const int i = p->TipoLeiaute->ItemIndex();
    if (p->RotuloCodigo)
        p->RotuloCodigo->SetCaption(i == 1 ? "Linha Digitável" : "Código de Barra");
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    // The PagFor slip with a payee bank: its exit takes the bank's default type and rebuilds.
    if (q.Active() && p->Tipo == TipoPagina::Terceiro && p->BancoFornecedor &&
        !CampoVazio(q.FieldByName("CODIGO_BANCO_FORNECEDOR"))) {
        BancoFornecedorExit(p->BancoFornecedor);
        return;
    }
    // The other slip pages keep their bar-code type and only have the grid laid out anew for the
    // chosen kind of code.
    if (q.Active())
        MontaGradeBoleto(q, i == 1 ? LinhaDigitavel : CodigoBarra, Q_Grid);
}

// Collects what both code handlers need: the page, the bank's rules for its slips, and whether the
// code is bar code or typeable line. A null Pagina tells the caller there is nothing to do, as
// when the sender is no slip control or the dataset is closed.
TF_Titulo_Pagar_Detalhe_Modalidade::EntradaBoleto
TF_Titulo_Pagar_Detalhe_Modalidade::entradaBoleto(ui::Component* Sender)
{
    EntradaBoleto e;
    auto [aba, p] = paginaDoBoleto(Sender);
    if (!p || !modalidades_.Q_Titulo_Modalidade.Active())
        return e;
    const AbaBanco& def = AbasBanco()[aba];
    e.Pagina = p;
    e.Membro = MembroBoletoDoBanco(def.Banco, def.Leiaute == LeiauteAba::Cnab240);
    e.Tipo = p->TipoLeiaute && p->TipoLeiaute->ItemIndex() == 1 ? LinhaDigitavel : CodigoBarra;
    const std::string forma =
        sys::trim(modalidades_.Q_Titulo_Modalidade.FieldByName("MODALIDADE_PAGAMENTO").AsString());
    // The digits are checked only for the forms the bank's rules name. A bank without such rules,
    // or another form, accepts the code without this check.
    e.Confere = e.Membro && e.Membro->Formas.count(forma);
    return e;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::CodigoBarrasExit(ui::Component* Sender)
{
    const EntradaBoleto e = entradaBoleto(Sender);
    if (!e.Pagina)
        return;
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    const std::string texto = e.Pagina->CodigoBarras->Text();
    // Some banks want the payee's bank before the code, because the bar-code type that splits it
    // depends on that bank. An empty edit may still be left.
    if (e.Membro && e.Membro->BancoPrimeiro && CampoVazio(q.FieldByName("CODIGO_BANCO_FORNECEDOR")) &&
        !sys::trim(texto).empty())
        Recusar(bancoPrimeiro(*e.Pagina), this);
    // The refusal comes before the row is written, so a code that fails leaves the stored one in
    // place. Banks that keep the code at this point store it as a bar code, converting a typeable
    // line first.
    if (e.Confere && !texto.empty()) {
        RecusaSe(ConfereEntradaBoleto(texto, e.Tipo, e.Pagina->CodigoBarras->Name()), this);
        if (e.Membro->GuardaCodigo && emEdicao(q))
            q.FieldByName("CODIGO_BARRA_BOLETO")
                .SetAsString(e.Tipo == LinhaDigitavel ? ConverteLinhaDigitavel(texto) : texto);
    }
    // A typeable line is split as soon as the edit is left, by going through the Enter handler; a
    // bar code is split only by Enter. The handler takes its key by reference, hence the local
    // variable.
    if (e.Tipo == LinhaDigitavel) {
        ui::Key enter = ui::VK_RETURN;
        CodigoBarrasKeyDown(Sender, enter, {});
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::CodigoBarrasKeyDown(ui::Component* Sender, ui::Key& Key, ui::ShiftState)
{
    if (Key != ui::VK_RETURN)
        return;
    const EntradaBoleto e = entradaBoleto(Sender);
    if (!e.Pagina)
        return;
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    std::string texto = e.Pagina->CodigoBarras->Text();
    if (e.Membro && e.Membro->Apara)
        texto = sys::trim(texto);
    // Nothing to read in an empty edit or a lone "!", so the row and the grid are left alone.
    if (texto.empty() || texto == "!")
        return;
    // The check digits before anything is split: a code that fails them leaves the row as it is.
    const std::string foco = e.Pagina->CodigoBarras->Name();
    std::optional<Recusa> r = e.Confere ? ConfereEntradaBoleto(texto, e.Tipo, foco) : std::nullopt;
    if (!r) {
        // A row whose payee bank came without its edit being left (a form chosen on another
        // bank's tab wrote it) has no type yet: the bank's default splits the code.
        if (emEdicao(q) && CampoVazio(q.FieldByName("ID_TIPO_CODBAR")) &&
            !CampoVazio(q.FieldByName("CODIGO_BANCO_FORNECEDOR")) && e.Pagina->TipoCodBar) {
            // Settles the type before the code is split, since SetarCodBarraBoleto works on the
            // row as it stands. The exit handler then refreshes the description and the grid to
            // match.
            tipoPadraoDoBanco();
            TipoCodBarExit(e.Pagina->TipoCodBar);
        }
        // The code itself is the row's whether or not a field layout splits it.
        if (emEdicao(q) && e.Tipo == LinhaDigitavel) {
            // The line is stored as typed, and the bar code derived from it as well. If the
            // conversion yields nothing, the bar code already in the row is kept instead of being
            // emptied.
            q.FieldByName("LINHA_DIGITAVEL_BOLETO").SetAsString(texto);
            if (const std::string barra = ConverteLinhaDigitavel(texto); !barra.empty())
                q.FieldByName("CODIGO_BARRA_BOLETO").SetAsString(barra);
        } else if (emEdicao(q))
            q.FieldByName("CODIGO_BARRA_BOLETO").SetAsString(texto);
        r = SetarCodBarraBoleto(q, texto, e.Tipo, foco);
    }
    // Raised here for both sources of a refusal. When the check digits failed, nothing was
    // written; when the splitting failed, the code itself is already in the row, and only the
    // rebuilding of the grid is skipped.
    RecusaSe(r, this);
    MontaGradeBoleto(q, e.Tipo, Q_Grid);
}

// Reads a collection slip's bar code into the row: due date, typeable line in its four blocks and
// joined, and the amount. It acts only on a row being edited, and an empty code changes nothing,
// so fields filled by an earlier code remain.
void TF_Titulo_Pagar_Detalhe_Modalidade::CodigoArrecadacaoExit(ui::Component* Sender)
{
    auto* edit = dynamic_cast<ui::TDBEdit*>(Sender);
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    if (!edit || !emEdicao(q))
        return;
    // Ends the edit's pending input before its text is read, so that what is decoded is the final
    // text.
    edit->FinishEdit();
    const std::string codigo = edit->Text();
    if (codigo.empty())
        return;
    db::Query& titulo = modalidades_.Titulo();
    // The title's issue date goes in with the code for the reading of the due date. A refusal
    // right after it stops the method before anything is written.
    const CodBarFEBRABAN r = LeCodBarFEBRABAN(codigo, titulo.FieldByName("DATA_EMISSAO").AsFloat());
    RecusaSe(r.Recusa);
    // A date of 0 means the slip carries none; the one in the row then stays and, as set further
    // down, can be typed.
    if (r.DataVencimento > 0)
        q.FieldByName("DATA_VENCIMENTO_BOLETO").SetAsFloat(r.DataVencimento);
    std::string linha;
    for (int i = 0; i < 4; ++i) {
        q.FieldByName("LINHA_DIGITAVEL_BLOCO" + std::to_string(i + 1)).SetAsString(r.linhaDigitavelBloco[i]);
        linha += r.linhaDigitavelBloco[i];
    }
    q.FieldByName("LINHA_DIGITAVEL_BOLETO").SetAsString(linha);
    // The value only when the slip carries one: a reference quantity or zeros keep the row's.
    const bool moeda = codigo[2] == '6' || codigo[2] == '8';
    // A slip for 150.00 sets VALOR to 150, and on Santander VALOR_DOCUMENTO as well. A code whose
    // third digit is neither '6' nor '8' carries no amount in money, so the typed value is kept.
    if (moeda && r.Valor > 0) {
        q.FieldByName("VALOR").SetAsFloat(r.Valor);
        if (inteiro(q.FieldByName("CODIGO_BANCO_MODALIDADE")).value_or(0) == 33)
            q.FieldByName("VALOR_DOCUMENTO").SetAsFloat(r.Valor);
    }
    // The due date the slip carries is not typed over.
    if (auto* pagina = dynamic_cast<ui::TWinControl*>(edit->Parent()))
        for (ui::Component* c : ComponentList())
            if (auto* v = dynamic_cast<ui::TDBDateEdit*>(c);
                v && v->Parent() == pagina && v->DataField() == "DATA_VENCIMENTO_BOLETO")
                v->SetReadOnly(r.DataVencimento > 0);
}

namespace {

// The key-type radio of a PIX page's key edit, and the other way round, by their names.
std::string pixPar(const std::string& nome, const char* de, const char* para)
{
    // Banrisul's key edit and key-type choice carry names of their own.
    if (nome == "edt_Banrisul_chave_pix")
        return "ckb_Banrisul_tipo_chave_pix";
    if (nome == "ckb_Banrisul_tipo_chave_pix")
        return "edt_Banrisul_chave_pix";
    // Swaps the prefix and keeps the page's name: "dbeChavePixTabPix" becomes "rgTipoChaveTabPix".
    // A name without the expected prefix gives an empty text.
    return nome.rfind(de, 0) == 0 ? para + nome.substr(std::string(de).size()) : std::string();
}

} // namespace

void TF_Titulo_Pagar_Detalhe_Modalidade::ChavePixKeyPress(ui::Component* Sender, char32_t& Key)
{
    auto* e = dynamic_cast<ui::TCustomEdit*>(Sender);
    auto* r = e ? FindComponent<ui::TDBRadioGroup>(pixPar(e->Name(), "dbeChavePix", "rgTipoChave")) : nullptr;
    if (!r && e && e->Name() == "edt_Banrisul_chave_pix")
        r = FindComponent<ui::TDBRadioGroup>("ckb_Banrisul_tipo_chave_pix");
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    if (!r || !emEdicao(q))
        return;
    // The rules for the chosen key type see the text so far and the key, and answer with the text
    // as it should read and whether the key may go in.
    const TeclaChavePix t = TeclaDaChavePix(r->ItemIndex(), e->Text(), Key);
    if (t.Texto != e->Text()) {
        q.FieldByName("CHAVE_PIX").SetAsString(t.Texto);
        // The text was replaced through the field, so the caret is put at its end, where the key
        // being typed belongs.
        e->SetSelStart(static_cast<int>(t.Texto.size()));
    }
    // A zeroed key is swallowed and does not reach the edit.
    if (!t.Aceita)
        Key = 0;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::conferePix(ui::TDBRadioGroup& tipo)
{
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    if (!q.Active())
        return;
    const std::string chave = q.FieldByName("CHAVE_PIX").AsString();
    // The key is judged as it was typed, and a refusal leaves before the rewriting. The write
    // below happens only if upper case makes a difference, so a check alone does not alter the
    // row.
    RecusaSe(ConfereChavePix(tipo.ItemIndex(), chave));
    if (emEdicao(q) && sys::upperCase(chave) != chave)
        q.FieldByName("CHAVE_PIX").SetAsString(sys::upperCase(chave));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ChavePixExit(ui::Component* Sender)
{
    auto* e = dynamic_cast<ui::TDBEdit*>(Sender);
    auto* r = e ? FindComponent<ui::TDBRadioGroup>(pixPar(e->Name(), "dbeChavePix", "rgTipoChave")) : nullptr;
    if (!r)
        return;
    // conferePix reads the key from the row and not from the edit, so what was typed has to arrive
    // there first.
    e->FinishEdit();
    conferePix(*r);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::TipoChavePixClick(ui::Component* Sender)
{
    auto* r = dynamic_cast<ui::TDBRadioGroup*>(Sender);
    auto* e = r ? FindComponent<ui::TDBEdit>(pixPar(r->Name(), "rgTipoChave", "dbeChavePix")) : nullptr;
    if (!e)
        return;
    // Limits the edit to the length of the chosen key type. This is also needed when a row is
    // shown, which is why the Banrisul handler calls this method without a click.
    e->SetMaxLength(TamanhoChavePix(r->ItemIndex()));
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    // Itaú starts the key again with every change of its type.
    if (r->Name() == "rgTipoChavetbPIX" && emEdicao(q))
        q.FieldByName("CHAVE_PIX").Clear();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ckb_Banrisul_tipo_chave_pixClick(ui::Component*)
{
    auto* tipo = FindComponent<ui::TDBRadioGroup>("ckb_Banrisul_tipo_chave_pix");
    if (!tipo)
        return;
    // Done before the payee test below, so that the key's length is adjusted even when the account
    // stays locked.
    TipoChavePixClick(tipo);
    // A title with a payee of its own keeps that payee's account locked whatever the key.
    if (modalidades_.Titulo().FieldByName("CODIGO_FAVORECIDO").AsFloat() > 0)
        return;
    // The lock depends on whether the key type can be chosen at all and on which one is. Edits and
    // search button follow it together, so a locked bank cannot be changed through the search.
    const bool trava = TravaContaPixBanrisul(tipo->Enabled(), tipo->ItemIndex());
    for (const char* c : {"dbeBanco", "dbAgForn", "dbDigAgForn", "dbCcForn", "dbDigCcForn"})
        HabilitaEdicaoCampo(FindComponent<ui::TDBEdit>(c + std::string("tabBanrisulContaCorrente")), !trava);
    if (auto* b = FindComponent<ui::TSpeedButton>("psqBancotabBanrisulContaCorrente"))
        b->SetEnabled(!trava);
}

// Sets the pages up again for the row's form, since the tab now shown may have been left in
// another state.
void TF_Titulo_Pagar_Detalhe_Modalidade::PageControl1Change(ui::Component*) { MostraFormaLancamento(); }

// Applies the form chosen in a bank's fixed list. The rules get the list's name, the chosen item
// and a view of the row, and answer with writes, an optional message and the form's code. The
// order is fixed: restore the payee's bank, write the form's values, complete the account, tell
// the user, then show the page.
void TF_Titulo_Pagar_Detalhe_Modalidade::FormaLancamentoChange(ui::Component* Sender)
{
    auto* lista = dynamic_cast<ui::TDBComboBox*>(Sender);
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    if (!lista || !emEdicao(q))
        return;
    db::Query& titulo = modalidades_.Titulo();
    LinhaForma linha;
    linha.Inserindo = q.State() == db::DataSetState::Insert;
    linha.Editando = true;
    linha.Valor = [&q](const std::string& c) { return q.FieldByName(c).AsString(); };
    if (db::Field* o = titulo.FindField("OBSERVACAO_PAGFOR"))
        linha.TituloTemObservacao = !CampoVazio(*o);
    const EscolhaForma e = EscolheFormaLancamento(lista->Name(), lista->ItemIndex(), linha);
    // No item, or one the list's rules do not know: the row keeps its form and no page changes.
    if (!e.Conhecida)
        return;
    // Comes ahead of the form's own writes, which may then still replace or empty the bank.
    if (e.RestauraBancoFavorecido)
        restauraBancoFavorecido();
    // Read before the writes replace it: contaDaNovaForma needs the previous form to know which
    // account columns that form went without.
    const std::string anterior = q.FieldByName("MODALIDADE_PAGAMENTO").AsString();
    Contexto.AplicaEscritas(e.Escritas);
    Contexto.AplicaEscritas(FinalidadeDaForma(lista->Name(), e.Codigo));
    contaDaNovaForma(anterior);
    // Shown when the row already holds the new values, so the message informs and cannot prevent
    // the choice. A title selects the plain information box, otherwise it is a warning.
    if (!e.Mensagem.empty()) {
        if (!e.TituloMensagem.empty())
            ui::MessageBox(e.Mensagem, e.TituloMensagem, ui::MB_OK | ui::MB_ICONINFORMATION);
        else
            ui::MessageDlg(e.Mensagem, ui::MsgDlgType::Warning, ui::mbOK);
    }
    // Itaú's list starts from its credit tab hidden: the tax and PIX pages leave it as it is.
    if (lista->Name() == "dbFormaLancamentoItau")
        if (auto* credito = FindComponent<ui::TTabSheet>("TabCreditoCCItau"))
            credito->SetTabVisible(false);
    // Reads the code from the row, so it has to follow the writes above.
    MostraFormaLancamento();
    if (!e.Codigo.empty())
        Listas.AjustaEfeitosListaFixa(true);
}

db::Variant TF_Titulo_Pagar_Detalhe_Modalidade::bancoDoFavorecido()
{
    // The payee's own bank: the stored row's, else the supplier's, else an active account's.
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    Consulta c("SELECT NVL((SELECT M.CODIGO_BANCO_FORNECEDOR FROM ZEPTA_FIN.TITULO_PAGAR_MODALIDADE M\n"
               "             WHERE M.ID_TITULO_PAGAR_MODALIDADE = :TITULO_MODALIDADE),\n"
               "       NVL(F.CODIGO_BANCO, (SELECT C.CODIGO_BANCO FROM ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE C\n"
               "             WHERE C.ID_CONTA_CORRENTE_ENTIDADE = (SELECT MIN(C2.ID_CONTA_CORRENTE_ENTIDADE)\n"
               "               FROM ZEPTA_FIN.CONTA_CORRENTE_ENTIDADE C2\n"
               "              WHERE C2.ID_ENTIDADE = F.ID_ENTIDADE AND C2.ATIVA = 1)))) CODIGO_BANCO\n"
               "  FROM ZEPTA_FIN.TITULO_PAGAR T\n"
               "  LEFT JOIN ZEPTA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR\n"
               " WHERE T.SEQUENCIAL_TITULO_PAGAR = :TITULO");
    // A new row's id matches nothing in the table, so the inner search gives null and the
    // supplier's bank is used. For a stored row the answer is the saved bank, not the one on the
    // screen, which is what makes it fit for restoring.
    c.valor("TITULO", q.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
    c.valor("TITULO_MODALIDADE", q.FieldByName("ID_TITULO_PAGAR_MODALIDADE").Value());
    db::Query& r = c.abre();
    // No such title in the database yet: the caller gets a null and leaves the payee's bank as it
    // is.
    if (r.IsEmpty())
        return db::Variant();
    return r.FieldByName("CODIGO_BANCO").Value();
}

// Refreshes the payee bank's name on the row for the banks with listed forms and reports whether
// the bank is known. Read errors are passed on to the caller. The name is written only while the
// row is being edited, but the answer is given in either case.
bool TF_Titulo_Pagar_Detalhe_Modalidade::nomeBancoListado()
{
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    const std::string nome = nomeDoBanco(q.FieldByName("CODIGO_BANCO_FORNECEDOR").Value(), true);
    if (nome.empty() && !(mostrando_ && bancoListadoDito_)) {
        ui::MessageDlg(MsgBancoFornecedorNaoLocalizado, ui::MsgDlgType::Error, ui::mbOK);
        // Takes the value of mostrando_: during a show the message counts as given and is not
        // repeated, while outside a show the mark stays false and each failed attempt gives the
        // message again.
        bancoListadoDito_ = mostrando_;
    }
    if (!emEdicao(q))
        return !nome.empty();
    if (nome.empty())
        q.FieldByName("BANCO_CREDITO").Clear();
    else
        q.FieldByName("BANCO_CREDITO").SetAsString(nome);
    return !nome.empty();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::nomeBancoCredito()
{
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    const db::Variant banco = q.FieldByName("CODIGO_BANCO_FORNECEDOR").Value();
    // Without a code the name is emptied, so that the name of an earlier bank does not stay beside
    // an empty code.
    if (banco.isNull())
        q.FieldByName("BANCO_CREDITO").Clear();
    else
        q.FieldByName("BANCO_CREDITO").SetValue(BuscaCampo("ZEPTA_FIN.BANCO", "NOME", "CODIGO_BANCO", banco));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::restauraBancoFavorecido()
{
    const db::Variant banco = bancoDoFavorecido();
    // Without a known bank the row keeps the one it has. The row must already be in edit, which
    // FormaLancamentoChange checks before it calls this.
    if (banco.isNull())
        return;
    modalidades_.Q_Titulo_Modalidade.FieldByName("CODIGO_BANCO_FORNECEDOR").SetValue(banco);
    nomeBancoCredito();
}

// Copies the payment data of the row to the supplier's record, after a confirmation. What is
// copied is decided by DecideAtualizaFornecedor: for a PIX payment the key and its type, otherwise
// bank, agency and account with their digits. The values come from the row on the screen, which
// may not have been saved yet.
void TF_Titulo_Pagar_Detalhe_Modalidade::B_AtualizaFornecedorClick(ui::Component*)
{
    if (ui::MessageDlg("Confirma a atualização dos dados referente \r a banco, agência e conta-corrente no cadastro "
                       "do fornecedor?",
                       ui::MsgDlgType::Confirmation, ui::mbYesNo) != ui::mrYes)
        return;
    db::Query& q = modalidades_.Q_Titulo_Modalidade;
    db::Query& titulo = modalidades_.Titulo();
    EntradaAtualizaFornecedor e;
    e.Banco = inteiro(q.FieldByName("CODIGO_BANCO_MODALIDADE"));
    e.Forma = q.FieldByName("MODALIDADE_PAGAMENTO").AsString();
    e.BancoFornecedor = inteiro(q.FieldByName("CODIGO_BANCO_FORNECEDOR"));
    e.Agencia = q.FieldByName("CODIGO_AGENCIA_FORNECEDOR").AsString();
    e.Conta = q.FieldByName("CONTA_CORRENTE_FORNECEDOR").AsString();
    // The user needs the right to change suppliers on the supplier's own form; the right to edit
    // titles is not enough.
    e.PodeAlterarFornecedor = !forms::DireitosDoFormulario(kFormularioFornecedor).NO_Update;
    const DecisaoAtualizaFornecedor d = DecideAtualizaFornecedor(e);
    // A refusal ends the method here. Atualiza is read without a test below, so the decision has
    // to fill it whenever it does not refuse.
    RecusaSe(d.Recusa);
    // The key is checked only when it is what goes to the supplier.
    if (*d.Atualiza == AtualizaFornecedor::Pix)
        conferePixBradesco();
    const db::Variant fornecedor = titulo.FieldByName("CODIGO_FORNECEDOR").Value();
    try {
        // The write has a transaction of its own and is committed only after GravaNoFornecedor
        // reports success, so a failure on the way stores nothing.
        db::OwnTransaction transacao(BaseDados());
        const bool gravou = *d.Atualiza == AtualizaFornecedor::Pix
            ? GravaNoFornecedor("CODIGO_FORNECEDOR", fornecedor,
                                {{"Tipo Chave", "TIPO_CHAVE", q.FieldByName("TIPO_CHAVE").Value()},
                                 {"Chave Pix", "CHAVE_PIX", q.FieldByName("CHAVE_PIX").Value()}},
                                "/*PRG #6018 */")
            : GravaNoFornecedor("CODIGO_FORNECEDOR", fornecedor,
                                {{"Banco", "CODIGO_BANCO", q.FieldByName("CODIGO_BANCO_FORNECEDOR").Value()},
                                 {"Agência", "CODIGO_AGENCIA", db::Variant(sys::trim(e.Agencia)), "DIGITO_AGENCIA",
                                  q.FieldByName("DIGITO_AGENCIA_FORNECEDOR").Value()},
                                 {"Conta", "CONTA_CORRENTE_FORNECEDOR", db::Variant(sys::trim(e.Conta)),
                                  "DIGITO_CONTA_CORRENTE", q.FieldByName("DIGITO_CONTA_FORNECEDOR").Value()}},
                                "");
        // No record was changed: turned into an exception, so that it gets the same message as a
        // failed write and skips the commit.
        if (!gravou)
            throw std::runtime_error("supplier not found");
        transacao.commit();
    } catch (const sys::SilentAbort&) {
        // A silent abort has already said what there was to say, so it passes through and is not
        // covered by the general message below.
        throw;
    } catch (const std::exception& ex) {
        std::cerr << "F_Titulo_Pagar_Detalhe_Modalidade: supplier write-back: " << ex.what() << '\n';
        // The technical cause goes to the log, and the user sees only that the update failed.
        // Refusing ends the method, so the success message is not reached.
        Recusar("Não foi possível atualizar os dados no cad. do forncedor!");
    }
    ui::MessageDlg("Dados atualizados!", ui::MsgDlgType::Warning, ui::mbOK);
}

} // namespace zepta::payables
