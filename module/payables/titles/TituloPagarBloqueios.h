#pragma once
// Which controls of the title detail the user may change, by how the detail was opened (edit or
// view only), the state of the title row, the approval workflow and the title's situation, its
// origin, the staff flag and a few configuration values. The rule sets run in a fixed order over
// the controls' current enabling (later ones override earlier ones); the detail applies the result
// to its controls. Controls are named by their form names.
#include <array>
#include <map>
#include <optional>
#include <string>

namespace zepta::payables {

enum class EstadoLinha { Inserindo, Editando, Navegando };
enum class Cor { Nenhuma, Branca, Face, Menu };

// One control's marks; a control no rule touches keeps what it had.
struct Marca {
    bool Enabled = true;
    bool ReadOnly = false;
    bool Visible = true;
    Cor CorFundo = Cor::Nenhuma;
    bool operator==(const Marca&) const = default;
};

// The controls' marks by name, and the origin choices' enabling by position (0..7).
struct Controles {
    std::map<std::string, Marca> Mapa;
    std::array<bool, 8> Origens {true, true, true, true, true, true, true, true};
    bool AlteraDistribuicao = false;
    Marca& operator[](const std::string& nome) { return Mapa[nome]; }
    const Marca& at(const std::string& nome) const;
};

// Every control the rules name, each enabled, writable and visible.
Controles ControlesLiberados();

struct EntradaBloqueios {
    bool ModoEdicao = true; // AtivaOuDesativa
    EstadoLinha Estado = EstadoLinha::Inserindo;
    bool AprovacaoPagamento = false; // the approval workflow is on
    std::string Situacao = "N"; // the row's approval situation
    std::string Origem; // the row's origin (and the origin group's value)
    bool Replicacao = false; // data replication on
    bool MetodoC = false; // billing method "METODO_C"
    bool RecnoDataflex = false; // the stored title carries a record of the earlier system
    int DiasAteVencimento = 0; // whole days from today to the original due date (METODO_C)
    std::string SituacaoArmazenada = "N";
    bool TituloDaOrdem = false; // the list's `titulo` is 1
    std::optional<bool> AlterarDistribuicao; // the staff flag; none without a staff row
    bool AlteraDistribuicaoAnterior = false; // the dialog's flag before this show
    bool AlteraTituloPagar = false; // the company's finance parameter
    bool HabilitarDataEmissao = false;
    bool TemPagamentos = false; // the payment history has rows
    bool Integracao = false; // DATA_INTEGRACAO set and NUMERO_RECNO_DATAFLEX not 0
    bool Tributacao = false; // a title of a tax entry
    bool UtilizaAcademico = false; // the origin group holds "Acadêmico"
    bool AdiantamentoFornecedor = false; // the detail's AdiantamentoFornecedorDetalhe
    bool ListaVisivel = false; // the title list is showing as a screen
};

// Position of an origin choice in the group ('C' only when the group holds it); -1 when absent.
int PosicaoOrigem(char origem, bool utilizaAcademico);

// A stand-alone title (origin "D" other expenses or "P" forecast) opened from the list screen keeps
// only "Outras Despesas" among the origins (positions 0, 1, 2, 4, 5 and 6 off, 3 on); hidden
// behind another screen the list changes nothing.
void DesabilitaOrigemAvulso(std::array<bool, 8>& origens, const std::string& origem, bool listaVisivel);

// The rule sets of the show sequence, in order, over the controls as they stand.
Controles AplicaBloqueios(const EntradaBloqueios& e, Controles c);

} // namespace zepta::payables
