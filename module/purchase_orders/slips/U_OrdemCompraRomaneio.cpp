#include "module/purchase_orders/slips/U_OrdemCompraRomaneio.h"

#include "module/common/U_FuncoesTexto.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Rounding.h"
#include "platform/sys/Text.h"

#include <map>
#include <set>
#include <tuple>

namespace zepta::purchase_orders {

namespace sys = platform::sys;

LayoutRomaneio LayoutDoRomaneio(const std::string& valor)
{
    static const std::map<std::string, LayoutRomaneio> layouts = {
        {"LAYOUT_G", LayoutRomaneio::G}, {"LAYOUT_H", LayoutRomaneio::H}, {"LAYOUT_I", LayoutRomaneio::I},
        {"LAYOUT_J", LayoutRomaneio::J}, {"LAYOUT_K", LayoutRomaneio::K}, {"LAYOUT_L", LayoutRomaneio::L},
        {"LAYOUT_M", LayoutRomaneio::M}, {"LAYOUT_N", LayoutRomaneio::N},
    };
    const auto l = layouts.find(sys::upperCase(valor));
    return l == layouts.end() ? LayoutRomaneio::Padrao : l->second;
}

VarianteRomaneio VarianteDoRomaneio(const std::string& valor)
{
    if (valor == "LAYOUT_A")
        return VarianteRomaneio::A;
    if (valor == "LAYOUT_B")
        return VarianteRomaneio::B;
    if (valor == "LAYOUT_C")
        return VarianteRomaneio::C;
    if (valor == "LAYOUT_D")
        return VarianteRomaneio::D;
    return VarianteRomaneio::Simples;
}

void PaginaRomaneio::VerificaQuebraPagina()
{
    if (Linha < 64)
        return;
    doc_.newPage();
    Linha = 1;
    Imp(1, "");
    Linha = 2;
}

void ComPaginaRomaneio(platform::report::TextDocument& documento, int colunas,
                       const std::function<void(PaginaRomaneio&)>& compoe)
{
    documento.lines = 66;
    documento.columns = colunas;
    documento.linesPerInch = 6;
    documento.open();
    struct Fecha {
        platform::report::TextDocument& d;
        ~Fecha() { d.close(); }
    } fecha {documento};
    PaginaRomaneio pagina(documento);
    compoe(pagina);
}

namespace {

std::string AD(const std::string& t, int n) { return AlinhaDireita(t, n); }
std::string AE(const std::string& t, int n) { return AlinhaEsquerda(t, n); }
// by characters: the texts may hold accents

// The weight totals of the lot's weighings and sanitary slaughters of one species (0: all).
struct Totais {
    double TotalFinal = 0, QtdeCabecas = 0, Media = 0, MediaArroba = 0, TotalArroba = 0;
    double QtdeItens = 0, TotalItens = 0, MediaArrobaItem = 0;
};
Totais totalizacao(const DadosRomaneio& d, int especie)
{
    Totais t;
    for (const CarcacaRomaneio& c : d.Carcacas)
        if (especie == 0 || c.IdEspecie == especie) {
            t.QtdeItens += 1;
            t.TotalItens += c.Total();
        }
    t.TotalFinal = t.TotalItens;
    t.QtdeCabecas = t.QtdeItens;
    for (const SanitarioRomaneio& s : d.Sanitarios)
        if (especie == 0 || s.IdEspecie == especie) {
            t.TotalFinal += s.PesoMedio;
            t.QtdeCabecas += 1;
        }
    t.Media = t.QtdeCabecas > 0 ? sys::roundToCents(t.TotalFinal / t.QtdeCabecas) : 0;
    t.MediaArroba = t.QtdeCabecas > 0 ? sys::roundToCents(t.TotalFinal / t.QtdeCabecas / 15) : 0;
    t.TotalArroba = sys::truncateDecimals(t.TotalFinal / 15, 2);
    t.MediaArrobaItem = sys::roundToCents(t.TotalItens / (t.QtdeItens > 0 ? t.QtdeItens : 1) / 15);
    return t;
}

// A summary row: its description, heads and weight, in the order the rows first appear.
struct Grupo {
    std::string Descricao;
    double Quantidade = 0, Peso = 0;
    double Media() const { return Quantidade > 0 ? sys::roundToCents(Peso / Quantidade) : 0; }
};
struct Grupos {
    std::vector<Grupo> itens;
    void soma(const std::string& descricao, double quantidade, double peso)
    {
        for (Grupo& g : itens)
            if (g.Descricao == descricao) {
                g.Quantidade += quantidade;
                g.Peso += peso;
                return;
            }
        itens.push_back({descricao, quantidade, peso});
    }
};

Grupos porClassificacao(const DadosRomaneio& d, int especie)
{
    Grupos g;
    for (const CarcacaRomaneio& c : d.Carcacas)
        if (c.IdEspecie == especie)
            g.soma(c.Classificacao, 1, c.Total());
    std::stable_sort(g.itens.begin(), g.itens.end(),
                     [](const Grupo& a, const Grupo& b) { return a.Descricao > b.Descricao; });
    return g;
}
// Layout L's classification table: the weighings of a classification that has a price row for
// the lot, per description and price, by description.
struct GrupoPreco {
    std::string Descricao;
    double ValorArroba = 0, Quantidade = 0, Peso = 0;
};
std::vector<GrupoPreco> porClassificacaoComPreco(const DadosRomaneio& d, int especie)
{
    std::map<std::pair<std::string, double>, GrupoPreco> grupos;
    for (const CarcacaRomaneio& c : d.Carcacas) {
        if (c.IdEspecie != especie)
            continue;
        std::set<double> precos;
        for (const PrecoClassificacaoRomaneio& preco : d.Precos)
            if (preco.IdClassificacao == c.IdClassificacao)
                precos.insert(preco.ValorArroba);
        for (double valor : precos) {
            GrupoPreco& g = grupos[{c.Classificacao, valor}];
            g.Descricao = c.Classificacao;
            g.ValorArroba = valor;
            g.Quantidade += 1;
            g.Peso += c.Total();
        }
    }
    std::vector<GrupoPreco> linhas;
    for (auto& [chave, g] : grupos)
        linhas.push_back(g);
    return linhas;
}

// Each weighing counts as two halves of half a head; side B under its own typing (or quality)
// when it has one; a sanitary slaughter is one head.
Grupos porMetade(const DadosRomaneio& d, int especie, bool tipificacao)
{
    Grupos g;
    for (const CarcacaRomaneio& c : d.Carcacas)
        if (c.IdEspecie == especie) {
            const std::string& a = tipificacao ? c.Tipificacao : c.Qualidade;
            const std::string& b = tipificacao ? c.TipificacaoB : c.QualidadeB;
            g.soma(a, 0.5, c.Peso1);
            g.soma(b.empty() ? a : b, 0.5, c.Peso2.value_or(0));
        }
    for (const SanitarioRomaneio& s : d.Sanitarios)
        if (s.IdEspecie == especie)
            g.soma(tipificacao ? s.Tipificacao : s.Qualidade, 1, s.PesoMedio);
    return g;
}

// Each weighing counts once, whole, under side A's typing (or quality); a sanitary slaughter is
// one head.
Grupos porInteira(const DadosRomaneio& d, int especie, bool tipificacao)
{
    Grupos g;
    for (const CarcacaRomaneio& c : d.Carcacas)
        if (c.IdEspecie == especie)
            g.soma(tipificacao ? c.Tipificacao : c.Qualidade, 1, c.Total());
    for (const SanitarioRomaneio& s : d.Sanitarios)
        if (s.IdEspecie == especie)
            g.soma(tipificacao ? s.Tipificacao : s.Qualidade, 1, s.PesoMedio);
    return g;
}

struct LinhaD {
    std::string Especie, Classificacao, Tipificacao, Qualidade;
    double Quantidade = 0, Peso = 0;
};
std::vector<LinhaD> layoutD(const DadosRomaneio& d, bool inteiras)
{
    std::map<std::tuple<std::string, std::string, std::string, std::string>, LinhaD> grupos;
    const auto soma = [&](const std::string& e, const std::string& c, const std::string& t, const std::string& q,
                          double qtd, double peso) {
        LinhaD& l = grupos[{e, c, t, q}];
        l.Especie = e, l.Classificacao = c, l.Tipificacao = t, l.Qualidade = q;
        l.Quantidade += qtd;
        l.Peso += peso;
    };
    for (const CarcacaRomaneio& c : d.Carcacas) {
        if (inteiras) {
            soma(c.Especie, c.Classificacao, c.Tipificacao, c.Qualidade, 1, c.Total());
            continue;
        }
        soma(c.Especie, c.Classificacao, c.Tipificacao, c.Qualidade, 0.5, c.Peso1);
        soma(c.Especie, c.Classificacao, c.TipificacaoB.empty() ? c.Tipificacao : c.TipificacaoB, c.Qualidade, 0.5,
             c.Peso2.value_or(0));
    }
    for (const SanitarioRomaneio& s : d.Sanitarios)
        soma(s.Especie, "", s.Tipificacao, s.Qualidade, 1, s.PesoMedio);
    std::vector<LinhaD> linhas;
    for (auto& [chave, l] : grupos)
        linhas.push_back(l);
    return linhas;
}

// The species of the lot's weighings and sanitary slaughters, by their id.
std::vector<std::pair<int, std::string>> especies(const DadosRomaneio& d)
{
    std::map<int, std::string> e;
    for (const CarcacaRomaneio& c : d.Carcacas)
        e.emplace(c.IdEspecie, c.Especie);
    for (const SanitarioRomaneio& s : d.Sanitarios)
        e.emplace(s.IdEspecie, s.Especie);
    return {e.begin(), e.end()};
}

void linhaDeTotais(PaginaRomaneio& p, const Totais& t, const char* formatoTotal, const char* formatoCabecas)
{
    p.Imp(1, "QUANT. DE ANIMAIS:");
    p.Imp(20, AD(sys::formatFloat(formatoCabecas, t.QtdeCabecas), 7));
    p.Imp(29, "TOTAL:");
    p.Imp(35, AD(sys::formatFloat(formatoTotal, t.TotalFinal), 10));
    p.Imp(47, "Kg");
    p.Imp(51, "MEDIA:");
    p.Imp(57, AD(sys::formatFloat("########0.00", t.Media), 10));
    p.Imp(69, "Kg");
}

// What sets the default slip, layout K, layout L and the default slip's text file apart;
// everything else they share.
enum class Modelo { Padrao, K, L, Arquivo };

void compoeRomaneio(PaginaRomaneio& p, const DadosRomaneio& d, VarianteRomaneio v, Modelo m)
{
    using V = VarianteRomaneio;
    const CabecalhoRomaneio& h = d.Cabecalho;
    const std::string regra = ReplicaCaracter('-', v == V::D ? 80 : 74);
    const std::string regra74 = ReplicaCaracter('-', 74);
    // layouts K and L print every weight without thousands separators
    const char* const peso = m == Modelo::Padrao ? "#,##0.00" : "########0.00";
    // the text file counts whole heads in its totals and tables
    const bool arquivo = m == Modelo::Arquivo;
    const char* const cabecas = arquivo ? "00000" : "00000.0";
    const char* const quantidade = arquivo ? "0000" : "0000.0";
    int contadorUnico = 0;

    // 1. header
    p.Linha = 1;
    if (v == V::A || m == Modelo::L) {
        p.Imp(1, CentralizaTexto(sys::leftCharacters(h.Empresa, 30), 80));
        p.Linha = 2;
    }
    const auto cabecalho = [&p](const char* rotulo, const std::string& texto, const char* direita, int coluna,
                                const std::string& valor) {
        p.ProximaLinha();
        p.Imp(1, rotulo);
        p.Imp(14, texto);
        if (direita) {
            p.Imp(coluna, direita);
            p.Imp(70, valor);
        }
    };
    const bool semInicio = sys::trim(h.DataInicio).empty();
    // layout K prints the lot's own start only: blank while the lot has not started
    const std::string data = m == Modelo::K || !semInicio ? h.DataInicio : h.DataAbate;
    const std::string hora = m == Modelo::K || !sys::trim(h.HoraInicio).empty() ? h.HoraInicio : "00:00";
    if (m == Modelo::Padrao) {
        cabecalho("PECUARISTA:", h.Pecuarista, "LOTE:", 65, h.NumeroLote);
        cabecalho("PROPRIEDADE:", h.Propriedade, "SEQUENCIA:", 60, h.Sequencia);
        cabecalho("CIDADE:", h.Cidade, "OC:", 65, h.OrdemCompra);
        cabecalho("QUANTIDADE:", h.Cabecas, "UF:", 65, h.Uf);
        cabecalho("ESPECIE:", h.Especie, "DATA:", 65, data);
        cabecalho("DESTINO:", h.Destino, "HORA:", 65, hora);
    } else {
        cabecalho("PECUARISTA:", h.Pecuarista, "LOTE:", 65, h.NumeroLote);
        cabecalho("PROPRIEDADE:", h.Propriedade, "OC:", 65, h.OrdemCompra);
        cabecalho("CIDADE:", h.Cidade, "UF:", 65, h.Uf);
        cabecalho("QUANTIDADE:", h.Cabecas, "HORA:", 65, hora);
        p.Imp(35, "DATA:");
        p.Imp(41, data);
        cabecalho("ESPECIE:", h.Especie, nullptr, 0, "");
        if (m != Modelo::K)
            cabecalho("DESTINO:", h.Destino, nullptr, 0, "");
    }
    cabecalho("OBS:", sys::leftCharacters(h.Observacoes, 75), nullptr, 0, "");
    if (const std::string resto = sys::substrCharacters(h.Observacoes, 75, 150); !resto.empty()) {
        p.ProximaLinha();
        p.Imp(14, resto);
    }
    p.ProximaLinha();
    p.Imp(1, regra);
    p.ProximaLinha();

    // 3. the carcass list
    if (m == Modelo::L) {
        p.Imp(1, "Seq.");
        p.Imp(7, "Especie");
        p.Imp(20, "Banda A");
        p.Imp(29, "Peso A");
        p.Imp(38, "Banda B");
        p.Imp(46, "Peso B");
        p.Imp(53, "=");
        p.Imp(56, "Total(KG)");
        p.Imp(68, "Peso @");
        p.ProximaLinha();
        p.Imp(1, regra74);
        p.ProximaLinha();
    }
    int deslocamento = 0;
    bool primeiraMetade = false;
    int item = 0;
    for (const CarcacaRomaneio& c : d.Carcacas) {
        p.VerificaQuebraPagina();
        ++item;
        const double numero = c.PesagemUnica ? ++contadorUnico : c.Carcaca1;
        const std::string sigla = c.Sigla == "N" ? "" : c.Sigla;
        if (m == Modelo::L) {
            // a single weighing keeps the row number and species, its counter and weight under side A
            p.Imp(1, CompletaDireita(sys::formatFloat("0", item), 5));
            p.Imp(7, sys::leftCharacters(c.Especie, 10));
            p.Imp(20, sys::formatFloat("0000", numero));
            p.Imp(29, sys::formatFloat("000.00", c.Peso1));
            if (!c.PesagemUnica) {
                p.Imp(38, sys::formatFloat("0000", c.Carcaca2.value_or(0)));
                p.Imp(46, sys::formatFloat("000.00", c.Peso2.value_or(0)));
            }
            p.Imp(53, "=");
            p.Imp(56, sys::formatFloat("000.00", c.Total()));
            p.Imp(68, sys::formatFloat("00.00", sys::roundToCents(c.Total() / 15)) + " @");
            p.ProximaLinha();
            continue;
        }
        if (v != V::A) {
            p.Imp(1, sys::formatFloat("0000", numero));
            p.Imp(9, sys::formatFloat("000.00", c.Peso1));
            if (!c.PesagemUnica) {
                p.Imp(32, sys::formatFloat("0000", c.Carcaca2.value_or(0)));
                p.Imp(40, sys::formatFloat("000.00", c.Peso2.value_or(0)));
            }
            p.Imp(47, "=");
            p.Imp(49, sys::formatFloat("000.00", c.Total()));
            p.Imp(58, sys::leftCharacters(c.Especie, 10));
            if (m == Modelo::K || arquivo) {
                p.Imp(69, sys::leftCharacters(sigla, 10));
            } else {
                p.Imp(68, sys::leftCharacters(sigla, 10));
                p.Imp(71, sys::formatFloat("0000", c.SequenciaAbate));
            }
            p.ProximaLinha();
            continue;
        }
        const int o = deslocamento;
        p.Imp(o + 1, sys::formatFloat("0000", numero));
        p.Imp(o + 6, sys::formatFloat("000.00", c.Peso1));
        if (!c.PesagemUnica) {
            p.Imp(o + 13, sys::formatFloat("0000", c.Carcaca2.value_or(0)));
            p.Imp(o + 18, sys::formatFloat("000.00", c.Peso2.value_or(0)));
        }
        p.Imp(o + 25, "=");
        p.Imp(o + 27, sys::formatFloat("000.00", c.Total()));
        p.Imp(o + 34, sys::leftCharacters(c.Especie, 2));
        p.Imp(o + 37, sigla);
        if (!primeiraMetade) {
            primeiraMetade = true;
            deslocamento = 39;
        } else {
            primeiraMetade = false;
            deslocamento = 0;
            p.ProximaLinha();
        }
    }
    if (primeiraMetade)
        p.ProximaLinha();

    // 4. close of the list
    p.VerificaQuebraPagina();
    p.Imp(1, regra);
    p.VerificaQuebraPagina();

    // 5. the items' totals
    if (v == V::B || v == V::C || v == V::D) {
        const Totais t = totalizacao(d, 0);
        p.ProximaLinha();
        p.Imp(1, "Total Pecas: " + sys::formatFloat("00000.0", t.QtdeItens * 2));
        p.Imp(20, AD(sys::formatFloat("########0.00", t.TotalItens), 15) + "  Kg");
        p.Imp(42, "Media Arroba: " + AD(sys::formatFloat("########0.00", t.MediaArrobaItem), 8));
    }

    // 6. title
    p.ProximaLinha();
    p.VerificaQuebraPagina();
    p.ProximaLinha();
    p.Imp(1, CentralizaTexto("TOTAL GERAL", 80));
    p.ProximaLinha();
    p.VerificaQuebraPagina();

    // 7. summaries
    const auto tabela = [&p, &regra74](const std::string& titulo) {
        p.Imp(1, titulo);
        p.ProximaLinha();
        p.VerificaQuebraPagina();
        p.Imp(1, regra74);
        p.ProximaLinha();
        p.VerificaQuebraPagina();
    };
    if (v == V::D) {
        p.ProximaLinha();
        p.Imp(1,
              AE("ESPECIE", 15) + AE("CLASSIFICACAO", 15) + AE("TIPIFICACAO", 12) + AE("QUALIDADE", 10) +
                  AD("QTD.", 6) + AD("PESO", 10) + AD("MEDIA", 10));
        p.ProximaLinha();
        p.VerificaQuebraPagina();
        p.Imp(1, regra);
        p.ProximaLinha();
        p.VerificaQuebraPagina();
        for (const LinhaD& l : layoutD(d, arquivo)) {
            p.Imp(1, AE(l.Especie, 15));
            p.Imp(16, AE(l.Classificacao, 15));
            p.Imp(31, AE(l.Tipificacao, 12));
            p.Imp(43, AE(l.Qualidade, 10));
            p.Imp(53, AD(sys::formatFloat(quantidade, l.Quantidade), 6));
            p.Imp(59, AD(sys::formatFloat("########0.00", l.Peso), 10));
            p.Imp(69,
                  AD(sys::formatFloat("########0.00",
                                      sys::roundToCents(l.Peso / (l.Quantidade == 0.5 ? 1 : l.Quantidade))),
                     10));
            p.ProximaLinha();
            p.VerificaQuebraPagina();
        }
    } else {
        const bool b = v == V::B;
        for (const auto& [especie, descricao] : especies(d)) {
            const Totais t = totalizacao(d, especie);
            p.ProximaLinha(2);
            p.VerificaQuebraPagina();
            p.Imp(1, descricao);
            p.VerificaQuebraPagina();
            p.ProximaLinha();
            p.Imp(1, regra74);
            p.ProximaLinha();
            p.VerificaQuebraPagina();
            linhaDeTotais(p, t, b ? "########0.00" : peso, cabecas);
            if (m == Modelo::L) {
                p.ProximaLinha();
                p.Imp(29, "TOTAL@:");
                p.Imp(35, AD(sys::formatFloat("########0.00", t.TotalArroba), 10));
                p.Imp(47, "@");
                p.Imp(51, "MÉDIA POR CAB.:");
                p.Imp(63, AD(sys::formatFloat("########0.00", t.MediaArroba), 10) + "@");
            }
            p.ProximaLinha(2);
            p.VerificaQuebraPagina();
            if (m == Modelo::L) {
                const std::vector<GrupoPreco> precos = porClassificacaoComPreco(d, especie);
                if (!precos.empty()) {
                    tabela(AE("CLASSIFICACAO", 15) + AD("QTD.", 8) + AD("PESO", 12) + AD("MEDIA", 12) +
                           AD("MEDIA@", 12) + AD("VALOR@", 12));
                    for (const GrupoPreco& g : precos) {
                        p.Imp(1, AE(g.Descricao, 15));
                        p.Imp(16, AD(sys::formatFloat("0000", g.Quantidade), 8));
                        p.Imp(24, AD(sys::formatFloat("########0.00", g.Peso), 12));
                        p.Imp(36, AD(sys::formatFloat("########0.00", sys::roundToCents(g.Peso / g.Quantidade)), 12));
                        p.Imp(48,
                              AD(sys::formatFloat("########0.00", sys::truncateDecimals(g.Peso / 15 / g.Quantidade, 3)),
                                 12));
                        p.Imp(60, AD(sys::formatFloat("########0.00", g.ValorArroba), 12));
                        p.ProximaLinha();
                        p.VerificaQuebraPagina();
                    }
                    p.ProximaLinha();
                    p.VerificaQuebraPagina();
                }
            } else if (const Grupos classificacoes = porClassificacao(d, especie); !classificacoes.itens.empty()) {
                tabela(b ? AE("CLASSIFICACAO", 15) + AD("QTD.", 12) + AD("PESO", 18) + AD("MEDIA", 21)
                         : AE("CLASSIFICACAO", 15) + AD("QTD.", 8) + AD("PESO", 15) + AD("MEDIA", 15));
                for (const Grupo& g : classificacoes.itens) {
                    p.Imp(1, AE(g.Descricao, 15));
                    if (b) {
                        p.Imp(16,
                              AD(sys::formatFloat(m == Modelo::K || arquivo ? "0000" : "0000.0", g.Quantidade), 12));
                        p.Imp(28, AD(sys::formatFloat("########0.00", g.Peso), 18));
                        p.Imp(46, AD(sys::formatFloat("########0.00", g.Media()), 21));
                    } else {
                        p.Imp(16, AD(sys::formatFloat(quantidade, g.Quantidade), 8));
                        p.Imp(24, AD(sys::formatFloat(peso, g.Peso), 15));
                        p.Imp(39, AD(sys::formatFloat("########0.00", g.Media()), 15));
                    }
                    p.ProximaLinha();
                    p.VerificaQuebraPagina();
                }
                p.ProximaLinha();
                p.VerificaQuebraPagina();
            }
            tabela(b ? AE("TIPIFICACAO", 15) + AD("QTD.", 12) + AD("PESO", 18)
                     : AE("TIPIFICACAO", 15) + AD("QTD.", 8) + AD("PESO", 15));
            const auto grupos = [&](bool tipificacao) {
                return arquivo ? porInteira(d, especie, tipificacao) : porMetade(d, especie, tipificacao);
            };
            for (const Grupo& g : grupos(true).itens) {
                p.Imp(1, AE(g.Descricao, 15));
                if (b) {
                    p.Imp(16, AD(sys::formatFloat(quantidade, g.Quantidade), 12));
                    p.Imp(28, AD(sys::formatFloat("########0.00", g.Peso), 18));
                } else {
                    p.Imp(16, AD(sys::formatFloat(quantidade, g.Quantidade), 8));
                    p.Imp(24, AD(sys::formatFloat(peso, g.Peso), 15));
                }
                p.ProximaLinha();
                p.VerificaQuebraPagina();
            }
            p.ProximaLinha();
            p.VerificaQuebraPagina();
            if (b)
                continue;
            tabela(AE("QUALIDADE", 15) + AD("QTD.", 8) + AD("PESO", 15) + AD("MEDIA", 15));
            for (const Grupo& g : grupos(false).itens) {
                p.Imp(1, AE(g.Descricao, 15));
                p.Imp(16, AD(sys::formatFloat(quantidade, g.Quantidade), 8));
                p.Imp(24, AD(sys::formatFloat(peso, g.Peso), 15));
                p.Imp(39, AD(sys::formatFloat("########0.00", g.Media()), 15));
                p.ProximaLinha();
                p.VerificaQuebraPagina();
            }
        }
    }

    // 8. summary of the lot
    p.ProximaLinha(2);
    p.VerificaQuebraPagina();
    std::set<int> especiesPesadas;
    for (const CarcacaRomaneio& c : d.Carcacas)
        especiesPesadas.insert(c.IdEspecie);
    if (especiesPesadas.empty())
        return;
    const Totais t = totalizacao(d, 0);
    p.Imp(1, "RESUMO");
    p.ProximaLinha();
    p.VerificaQuebraPagina();
    p.Imp(1, regra);
    p.VerificaQuebraPagina();
    p.ProximaLinha();
    p.VerificaQuebraPagina();
    linhaDeTotais(p, t, peso, cabecas);
}

} // namespace

void ImprimeRomaneioPadrao(PaginaRomaneio& p, const DadosRomaneio& d, VarianteRomaneio v)
{
    compoeRomaneio(p, d, v, Modelo::Padrao);
}

void ImprimeRomaneioLayoutK(PaginaRomaneio& p, const DadosRomaneio& d, VarianteRomaneio v)
{
    compoeRomaneio(p, d, v, Modelo::K);
}

void ImprimeRomaneioLayoutL(PaginaRomaneio& p, const DadosRomaneio& d)
{
    compoeRomaneio(p, d, VarianteRomaneio::Simples, Modelo::L);
}

void CompoeArquivoRomaneioPadrao(PaginaRomaneio& p, const DadosRomaneio& d, VarianteRomaneio v)
{
    compoeRomaneio(p, d, v, Modelo::Arquivo);
}

} // namespace zepta::purchase_orders
