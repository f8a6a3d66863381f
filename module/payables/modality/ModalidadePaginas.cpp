/*
 * Holds the bank tables of the payment screen and the rules read from them: the tab and page for a
 * bank and code, PIX key entry, the bar-code reader's port and target page, payee-bank lookups and
 * the update of a supplier's record. Each question is a function that looks up plain values and
 * returns an answer or a refusal, without touching a control or a row. Bank 237 has two layouts,
 * so its lookups also need the layout. Page numbers in the rules are positions in the page lists
 * of AbasBanco(), which ties the two tables together.
 */
#include "module/payables/modality/ModalidadePaginas.h"

#include "platform/sys/Text.h"

#include <algorithm>

namespace zepta::payables {

namespace sys = platform::sys;
using enum TipoPagina;

namespace {

const char* const kCredito = "Crédito em Conta Corrente";
const char* const kBoleto = "Liquidação de Títulos em Carteira de Cobrança";
// The trailing space is part of the caption and of any comparison with it.
const char* const kTributo = "Tributo ";
const char* const kIpva = "Ipva";
const char* const kContas = "Contas e Tributos com Código de Barras";
const char* const kPix = "Pix";

} // namespace

// Order matters twice: other code uses a tab's position in this list as its identity, and the page
// rules use a page's position within its tab. New pages belong at the end of a tab's list unless
// the rules are renumbered too. Banks 41, 422 and 637 have nullptr for the last panel name, so
// readers must test it.
const std::vector<AbaBanco>& AbasBanco()
{
    static const std::vector<AbaBanco> abas = {
        {1,
         LeiauteAba::Qualquer,
         "TabBrasil",
         "Banco do Brasil",
         "BB",
         "pgFormaLancBB",
         "dbFormaLancamento",
         "pnlFavorecidoBB",
         "pnlDadosFavorecidoBB",
         {{"TabCreditoCCBB", kCredito, Credito},
          {"TabDupBancariaBB", kBoleto, Boleto},
          {"TabTributoBB", kTributo, Tributo}}},
        {33,
         LeiauteAba::Qualquer,
         "TabSantander",
         "Santander",
         "Santander",
         "pgFormaLancSantander",
         "dbFormaLancamentoSantander",
         "pnlFavorecidoSantander",
         "pnlDadosFavorecidoSantander",
         {{"TabCreditoCCSantander", kCredito, Credito},
          {"TabDupBancariaSantander", kBoleto, Boleto},
          {"TabTributoSantander", kTributo, Tributo},
          {"TabIpvaSantander", kIpva, Ipva},
          {"TabContasTributosComCodigoBarrasSantander", kContas, Contas}}},
        {41,
         LeiauteAba::Qualquer,
         "tabBanrisul",
         "Banrisul",
         "Banrisul",
         "pgFormaLancBanrisul",
         "cmbBanrisulModalidade",
         "PnlBanrisulFavorecido",
         nullptr,
         {{"tabBanrisulContaCorrente", kCredito, Credito},
          {"tabBanrisulTT", kBoleto, Boleto},
          {"tabBanrisulContasTributosComCodigoBarras", kContas, Contas},
          {"tabBanrisulTributo", kTributo, Tributo}}},
        {237,
         LeiauteAba::Outro,
         "TabBradesco",
         "Bradesco",
         "TabBradesco",
         "PageControl2",
         "DBComboBox1",
         "pnlFavorecidoTabBradesco",
         "pnlDadosFavorecidoTabBradesco",
         {{"TabSheet_cc", kCredito, Credito},
          {"TabSheet_doc", "DOC - Documento de Ordem de Crédito", Doc},
          {"TabSheet_terceiro", "Título de Terceiro (Boleto Bancário)", Terceiro},
          {"TabSheet_ChequeOp", "Cheque OP - Ordem Pagamento", ChequeOp},
          {"TabDDA", "Rastreamento de Titulos (DDA)", Dda}}},
        {237,
         LeiauteAba::Cnab240,
         "TabBradescoCNAB240",
         "Bradesco",
         "Bradesco",
         "pgFormaLancBradesco",
         "DBCBFormaLancamentoBradesco",
         "pnlFavorecidoBradesco",
         "pnlDadosFavorecidoBradesco",
         {{"TabCreditoCCBradesco", kCredito, Credito},
          {"TabDupBancariaBradesco", kBoleto, Boleto},
          {"TabTributoBradesco", kTributo, Tributo},
          {"TabIpvaBradeco", kIpva, Ipva},
          {"TabContasTributosComCodigoBarras", kContas, Contas},
          {"TabPix", kPix, Pix}}},
        {341,
         LeiauteAba::Qualquer,
         "TabItau",
         "Itaú",
         "Itau",
         "pgFormaLancItau",
         "dbFormaLancamentoItau",
         "pnlFavorecidoItau",
         "pnlDadosFavorecidoItau",
         {{"TabCreditoCCItau", kCredito, Credito},
          {"TabDupBancariaItau", kBoleto, Boleto},
          {"TabTributoItau", kTributo, Tributo},
          {"TabIpvaItau", kIpva, Ipva},
          {"tbPIX", kPix, Pix}}},
        {356,
         LeiauteAba::Qualquer,
         "TabReal",
         "Banco Real",
         "Real",
         "pgFormaLancReal",
         "dbFormaLancamentoReal",
         "pnlFavorecidoReal",
         "pnlDadosFavorecidoReal",
         {{"TabCreditoCCReal", kCredito, Credito},
          {"TabDupBancariaReal", kBoleto, Boleto},
          {"TabTributoReal", kTributo, Tributo},
          {"TabIpvaReal", kIpva, Ipva}}},
        {399,
         LeiauteAba::Qualquer,
         "TabHSBC",
         "HSBC",
         "HSBC",
         "PageControl3",
         "DBComboBox2",
         "pnlFavorecidoHSBC",
         "pnlDadosFavorecidoHSBC",
         {{"TabSheet1", kCredito, Credito}, {"TabSheet2", kBoleto, Boleto}}},
        {409,
         LeiauteAba::Qualquer,
         "TabUnibanco",
         "Unibanco",
         "Unb",
         "pgFormaLancUnb",
         "dbFormaLancamentoUnb",
         "pnlFavorecidoUnb",
         "pnlDadosFavorecidoUnb",
         {{"TabCreditoCCUnb", kCredito, Credito},
          {"TabDupBancariaUnb", kBoleto, Boleto},
          {"TabTributoUnb", kTributo, Tributo}}},
        {422,
         LeiauteAba::Qualquer,
         "tabSafra",
         "Safra",
         "Safra",
         "pgFormaLancSafra",
         "cmbSafraModalidade",
         "PnlSafraFavorecido",
         nullptr,
         {{"tabSafraContaCorrente", kCredito, Credito}, {"tabSafraTitulo", kBoleto, Boleto}}},
        {637,
         LeiauteAba::Qualquer,
         "tabSofisa",
         "Sofisa",
         "Sofisa",
         "pgFormaLancSofisa",
         "cmbSofisaModalidade",
         "pnlSofisaFavorecido",
         nullptr,
         {{"tabSofisaContaCorrente", kCredito, Credito},
          {"tabSofisaTT", kBoleto, Boleto},
          {"tabSofisaContasTributosComCodigoBarras", kContas, Contas},
          {"tabSofisaTributo", kTributo, Tributo},
          {"tabSofisaPIX", kPix, Pix}}},
        {745,
         LeiauteAba::Qualquer,
         "TabCitibank",
         "CitiBank",
         "Ctb",
         "pgFormaLancCtb",
         "dbFormaLancamentoCtb",
         "pnlFavorecidoCtb",
         "pnlDadosFavorecidoCtb",
         {{"TabCreditoCCCtb", kCredito, Credito}, {"TabDupBancariaCtb", kBoleto, Boleto}}},
        {756,
         LeiauteAba::Qualquer,
         "TbSSicoob",
         "SICOOB",
         "Sicoob",
         "pgFormaLancSicoob",
         "DBLkC_ModalidadeSicoob",
         "PnlFavorecidoSicoob",
         "PnlFavorecidoCPF_CNPJSicoob",
         {{"TbSCreditoCCSicoob", kCredito, Credito},
          {"TbSDupBancariaSicoob", kBoleto, Boleto},
          {"TbSContasTributosComCodigoBarrasSicoob", kContas, Contas},
          {"TbSTributoSicoob", kTributo, Tributo}}},
    };
    return abas;
}

// Returns a position in AbasBanco(). Bank 237 gives 4 with the kLeiauteCnab240 layout and 3 with
// another text, an empty one included; an unset or unlisted bank gives none.
std::optional<std::size_t> AbaDoBanco(std::optional<int> Banco, const std::string& Leiaute)
{
    if (!Banco)
        return std::nullopt;
    const bool cnab = Leiaute == kLeiauteCnab240;
    const auto& abas = AbasBanco();
    for (std::size_t i = 0; i < abas.size(); ++i) {
        const AbaBanco& a = abas[i];
        if (a.Banco != *Banco)
            continue;
        // Compares two yes/no answers, so an Outro tab fits when the layout is not CNAB 240. Tabs
        // marked Qualquer fit before the layout is considered.
        if (a.Leiaute == LeiauteAba::Qualquer || (a.Leiaute == LeiauteAba::Cnab240) == cnab)
            return i;
    }
    return std::nullopt;
}

namespace {

// One row of a bank's page table: the codes, then what they show.
struct RegraPagina {
    // Codes that share a page and the same panel states share one row; a code that needs its own
    // caption gets a row of its own.
    int Banco;
    LeiauteAba Leiaute;
    std::set<std::string> Codigos;
    PaginaDaForma Pagina;
};

constexpr std::optional<bool> sim = true, nao = false, igual = std::nullopt;

// The base of a rule: the page to show and whether each of the two payee panels is shown, hidden
// or, with igual, left alone. The helpers below take such a rule by value and return it with one
// more effect, so they can be nested.
PaginaDaForma pg(std::size_t pagina, std::optional<bool> favorecido, std::optional<bool> dados)
{
    PaginaDaForma p;
    p.Pagina = pagina;
    p.Favorecido = favorecido;
    p.DadosFavorecido = dados;
    return p;
}
// Used for code 11 of banks 1 and 356, which stays on the slip page but needs the extra tax
// settings.
PaginaDaForma fgts(PaginaDaForma p)
{
    p.TributoComFgts = true;
    p.FinalidadeSemFgts = "98";
    return p;
}
PaginaDaForma finalidade(PaginaDaForma p, const char* f)
{
    p.Finalidade = f;
    return p;
}
PaginaDaForma titulo(PaginaDaForma p, const char* t)
{
    p.Titulo = t;
    return p;
}
// Records a second page that the change must leave as it is, apart from the page shown: code 31 of
// the older 237 layout shows page 2 and leaves page 4.
PaginaDaForma intocada(PaginaDaForma p, std::size_t pagina)
{
    p.Intocada = pagina;
    return p;
}

// Within one bank and layout no code stands in two rows, so the row order does not affect the
// result; a code added twice would take the first row. Several codes of the older 237 layout share
// a page, which is why each brings its caption: 03, 07 and 08 all show page 1. Banks 41, 399, 422,
// 637 and 756 have no rows here.
const std::vector<RegraPagina>& regras()
{
    using L = LeiauteAba;
    static const std::vector<RegraPagina> r = {
        // Bradesco, "CNAB 240": credit, boleto, tax, vehicle, bills, PIX.
        {237, L::Cnab240, {"01", "02", "03", "04", "05", "10", "41", "43"}, pg(0, sim, sim)},
        {237, L::Cnab240, {"11"}, pg(4, sim, sim)},
        {237, L::Cnab240, {"19", "30", "31"}, pg(1, sim, sim)},
        {237, L::Cnab240, {"16", "17", "18", "22"}, pg(2, sim, nao)},
        {237, L::Cnab240, {"25", "27"}, pg(3, sim, nao)},
        // PIX: the payment type starts as its first item, " Crédito em Conta".
        {237, L::Cnab240, {"45", "47"}, finalidade(pg(5, igual, igual), "01")},
        // Itaú: credit, boleto, tax, vehicle, PIX.
        {341, L::Qualquer, {"01", "02", "03", "05", "06", "07", "10", "41", "43", "60"}, pg(0, sim, sim)},
        {341, L::Qualquer, {"13", "19", "28", "30", "31"}, pg(1, sim, sim)},
        // The tax and PIX pages leave the credit tab (the list's change hides it).
        {341, L::Qualquer, {"16", "17", "18", "22"}, intocada(pg(2, sim, nao), 0)},
        {341, L::Qualquer, {"25", "27"}, pg(3, sim, nao)},
        // PIX: the payment type starts as its third item, "Fornecedores".
        {341, L::Qualquer, {"45", "47"}, finalidade(intocada(pg(4, igual, igual), 0), "20")},
        // Banco do Brasil: credit, boleto, tax.
        {1, L::Qualquer, {"01", "02", "03", "04", "05", "10"}, pg(0, sim, sim)},
        {1, L::Qualquer, {"30", "31"}, pg(1, sim, sim)},
        {1, L::Qualquer, {"11"}, fgts(pg(1, sim, nao))},
        {1, L::Qualquer, {"16", "17", "18", "21", "22", "23", "24"}, pg(2, nao, nao)},
        // Banco Real: credit, boleto, tax, vehicle.
        {356, L::Qualquer, {"01", "02", "03", "10", "20", "41", "43"}, pg(0, sim, sim)},
        {356, L::Qualquer, {"11"}, fgts(pg(1, sim, nao))},
        {356, L::Qualquer, {"30", "31"}, pg(1, sim, sim)},
        {356, L::Qualquer, {"16", "17", "18", "19", "22", "23", "24"}, pg(2, nao, nao)},
        {356, L::Qualquer, {"25", "26", "27"}, pg(3, nao, nao)},
        // Unibanco: credit, boleto, tax.
        {409, L::Qualquer, {"01", "02", "03", "04"}, pg(0, sim, sim)},
        {409, L::Qualquer, {"30", "31"}, pg(1, sim, sim)},
        {409, L::Qualquer, {"05", "06", "07"}, pg(2, sim, nao)},
        // Citibank: credit, boleto.
        {745, L::Qualquer, {"071", "072", "073", "083"}, pg(0, sim, sim)},
        {745, L::Qualquer, {"081"}, pg(1, sim, sim)},
        // Santander: credit, boleto, tax, vehicle, bills; the tax pages say what they are not.
        {33, L::Qualquer, {"01", "03", "05", "10", "20", "35"}, pg(0, sim, sim)},
        {33, L::Qualquer, {"11"}, finalidade(pg(4, sim, sim), "98")},
        {33, L::Qualquer, {"16", "17", "18", "22", "23", "24"}, pg(2, nao, nao)},
        {33, L::Qualquer, {"25", "26", "27"}, pg(3, nao, nao)},
        {33, L::Qualquer, {"30", "31"}, pg(1, sim, sim)},
        // Bradesco, older layout: the pages carry the payee.
        {237, L::Outro, {"01"}, titulo(pg(0, igual, igual), "Crédito em Conta Corrente")},
        {237, L::Outro, {"02"}, pg(3, igual, igual)},
        {237, L::Outro, {"03"}, titulo(pg(1, igual, igual), "DOC - Documento de Ordem de Crédito")},
        {237, L::Outro, {"05"}, titulo(pg(0, igual, igual), "Crédito em Conta Corrente Real Time")},
        {237, L::Outro, {"07"}, titulo(pg(1, igual, igual), "TED CIP")},
        {237, L::Outro, {"08"}, titulo(pg(1, igual, igual), "TED STR")},
        {237, L::Outro, {"31"}, intocada(pg(2, igual, igual), 4)},
        {237, L::Outro, {"30"}, titulo(pg(4, igual, igual), "Rastreamento de Titulos (DDA)")},
    };
    return r;
}

} // namespace

// Example: bank 237 with code "45" gives page 5 and purpose "01" under CNAB 240, and nothing under
// the older layout. No answer means that this table has no say about the page.
std::optional<PaginaDaForma> PaginaDaFormaLancamento(int Banco, bool Cnab240, const std::string& Codigo)
{
    const std::string codigo = sys::trim(Codigo);
    // A blank code means no form is chosen yet, which is not the same as an unknown one but gets
    // the same empty answer.
    if (codigo.empty())
        return std::nullopt;
    for (const RegraPagina& r : regras()) {
        if (r.Banco != Banco)
            continue;
        // The layout flag counts for bank 237 alone; for the other banks it is ignored, whatever
        // the caller passes.
        if (Banco == 237 && (r.Leiaute == LeiauteAba::Cnab240) != Cnab240)
            continue;
        if (r.Codigos.count(codigo))
            return r.Pagina;
    }
    return std::nullopt;
}

const char* const MsgBancoPrimeiro = "Informe o banco do fornecedor/pagamento para continuar!";
const char* const TituloBancoPrimeiro = ".:: Advertência ::.";

// The pointer refers to a static entry, so the caller must not free it and may keep it; nullptr
// stands for a bank without an entry.
const MembroBoleto* MembroBoletoDoBanco(int Banco, bool Cnab240)
{
    // The flags after the codes are given by position, so a member inserted in the middle of
    // MembroBoleto would silently change their meaning. Banks with equal rules share one entry.
    static const MembroBoleto bradesco {{"31"}}, hsbc {{"31"}}, tresZeroUm {{"30", "31"}},
        citibank {{"081"}, false, true}, itau {{"13", "19", "28", "30", "31"}},
        santander {{"11", "30", "31"}, false, false, true}, bradescoCnab {{"19", "30", "31"}},
        bancoPrimeiro {{"30", "31"}, true}, safra {{"CAB", "COB"}, true};
    switch (Banco) {
    case 237:
        return Cnab240 ? &bradescoCnab : &bradesco;
    case 399:
        return &hsbc;
    case 1:
    case 356:
    case 409:
        return &tresZeroUm;
    case 745:
        return &citibank;
    case 341:
        return &itau;
    case 33:
        return &santander;
    case 756:
    case 41:
    case 637:
        return &bancoPrimeiro;
    case 422:
        return &safra;
    default:
        return nullptr;
    }
}

const char* const MsgChavePixEmail = "O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.";
const char* const MsgChavePixCpfCnpj = "Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar.";

// Judges one key against the text already in the edit and returns both the verdict and the text to
// go on with. Tipo is the position in TiposChavePix: 0 telephone, 1 e-mail, 2 CPF/CNPJ.
TeclaChavePix TeclaDaChavePix(int Tipo, const std::string& Texto, char32_t Tecla)
{
    TeclaChavePix t;
    t.Texto = Texto;
    const bool digito = Tecla >= U'0' && Tecla <= U'9';
    // Character 8 is backspace and must pass, or a wrong digit could not be deleted. Types other
    // than 0 and 2 accept every key.
    if ((Tipo == 0 || Tipo == 2) && !digito && Tecla != 8)
        t.Aceita = false;
    // The country code goes in front once a single digit stands in the edit: with "1" typed, the
    // next key finds "+551". The text is then longer than one character, so the prefix is not
    // added twice.
    if (Tipo == 0 && Texto.size() == 1 && Texto[0] >= '0' && Texto[0] <= '9')
        t.Texto = "+55" + Texto;
    return t;
}

// The check of the finished key, where TeclaDaChavePix looked at single keys. An empty key passes
// here, so a form that requires one must test for that itself.
std::optional<Recusa> ConfereChavePix(int Tipo, const std::string& Chave)
{
    const std::string c = sys::trim(Chave);
    if (c.empty())
        return std::nullopt;
    // The presence of "@" is the whole e-mail test.
    if (Tipo == 1 && c.find('@') == std::string::npos)
        return Recusa {MsgChavePixEmail, platform::ui::MsgDlgType::Error};
    // Just the length is compared: 11 characters for a CPF, 14 for a CNPJ. Punctuation counts, so
    // a CPF written with dots and dash has 14 and passes as well.
    if (Tipo == 2 && c.size() != 11 && c.size() != 14)
        return Recusa {MsgChavePixCpfCnpj, platform::ui::MsgDlgType::Error};
    return std::nullopt;
}

// 14 fits both numeric types: "+55" plus an 11-digit telephone, or a bare CNPJ. The 40 for the
// remaining types leaves room for a 36-character random key.
int TamanhoChavePix(int Tipo) { return Tipo == 0 || Tipo == 2 ? 14 : Tipo == 1 ? 77 : 40; }

// The position, not the code, is the Tipo of the functions around: position 2 carries code "03".
// The optional fifth item goes at the end so the first four keep their positions.
std::vector<TipoChavePix> TiposChavePix(bool DadosBancarios)
{
    std::vector<TipoChavePix> t = {{"01", "Telefone"}, {"02", "E-mail"}, {"03", "CPF/CNPJ"}, {"04", "Chave Aleatória"}};
    if (DadosBancarios)
        t.push_back({"05", "Dados Bancários"});
    return t;
}

// Types 0 to 3 identify the payee by a key, so the account is locked. Position 4, the bank
// details, needs the account, and -1 means nothing is chosen; neither locks it.
bool TravaContaPixBanrisul(bool TipoHabilitado, int Tipo) { return TipoHabilitado && Tipo >= 0 && Tipo <= 3; }

const char* const MsgErroLeitor = "Problemas ao abrir conexão com o leitor de CodBar!\rVerifique as suas configurações "
                                  "no cadastro de parâmetros ou no botão \"Leitor\" desta Tela!";

// Accepts a known prefix followed by digits and nothing else: "/dev/ttyUSB0" passes, while
// "/dev/ttyUSB" and "/dev/ttyS0/x" do not.
bool DispositivoSerial(const std::string& Caminho)
{
    for (const char* prefixo : {"/dev/ttyS", "/dev/ttyUSB", "/dev/ttyACM"}) {
        const std::string f = prefixo;
        // The length is tested first so that at least one digit must follow the prefix; without it
        // the bare prefix would pass, as an empty rest contains no wrong character.
        if (Caminho.size() > f.size() && Caminho.compare(0, f.size(), f) == 0 &&
            Caminho.find_first_not_of("0123456789", f.size()) == std::string::npos)
            return true;
    }
    return false;
}

// Turns the stored reader parameters into a device path and line settings. Values that are missing
// or not supported fall back instead of failing, and Dispositivo is left unset when the port is
// not usable, which the caller has to check.
PortaLeitor ConfiguraLeitor(const ParametroLeitor& p, const std::function<bool(const std::string&)>& Aceita)
{
    using S = platform::sys::SerialSettings;
    PortaLeitor r;
    const std::string porta = sys::trim(p.Porta);
    const std::string maiuscula = sys::upperCase(porta);
    // The tests run from left to right and guard stoi: at most three characters follow "COM" and
    // all are digits, so the conversion can neither throw nor overflow. COM1 to COM999 pass, COM0
    // does not.
    const bool com = maiuscula.size() > 3 && maiuscula.size() <= 6 && maiuscula.compare(0, 3, "COM") == 0 &&
        maiuscula.find_first_not_of("0123456789", 3) == std::string::npos && std::stoi(maiuscula.substr(3)) >= 1;
    // A COM name is translated to this system's device path without asking Aceita. Another name is
    // used as typed if Aceita approves it; the callback itself is tested first because calling an
    // empty std::function throws.
    if (com)
        r.Dispositivo = platform::sys::serialDevicePath(maiuscula);
    else if (!porta.empty() && Aceita && Aceita(porta))
        r.Dispositivo = porta;
    S& s = r.Ajustes;
    // Set before the parameters are read, so a missing or unlisted speed means 9600 and a bit
    // count outside 5 to 8 means 8.
    s.baudRate = 9600;
    s.dataBits = 8;
    if (p.Velocidade) {
        const int v = static_cast<int>(*p.Velocidade);
        // 14400 is in the reader's list but has no line speed here: the port keeps its design.
        if (v == 2400 || v == 4800 || v == 9600 || v == 19200 || v == 38400)
            s.baudRate = v;
    }
    if (p.BitsDados) {
        const int b = static_cast<int>(*p.BitsDados);
        if (b >= 5 && b <= 8)
            s.dataBits = b;
    }
    // A missing value counts as 1, and anything other than 1 and 1.5 becomes two stop bits. Both
    // numbers are exact in a double, so comparing with == holds.
    const double parada = p.BitsParada.value_or(1);
    s.stopBits = parada == 1 ? S::StopBits::One : parada == 1.5 ? S::StopBits::OneAndHalf : S::StopBits::Two;
    const std::string par = sys::trim(p.Paridade);
    // The names must match to the letter, accent included. Text outside the first four, an empty
    // one too, ends as Space.
    s.parity = par == "Nenhum" ? S::Parity::None
        : par == "Par"         ? S::Parity::Even
        : par == "Ímpar"       ? S::Parity::Odd
        : par == "Marca"       ? S::Parity::Mark
                               : S::Parity::Space;
    const std::string fluxo = sys::trim(p.ControleFluxo);
    // Unlike the parity, an unknown name here changes nothing and the setting keeps the default of
    // SerialSettings.
    if (fluxo == "Nenhum")
        s.flowControl = S::FlowControl::None;
    else if (fluxo == "Hardware")
        s.flowControl = S::FlowControl::Hardware;
    else if (fluxo == "Software")
        s.flowControl = S::FlowControl::Software;
    return r;
}

const char* const MsgLeitorParada15 = "Esta estação não aceita 1,5 bits de parada: informe 1 ou 2.";
const char* const MsgLeitorSemBanco = "Atenção!\rInforme o Banco da Modalidade para Ler o Codbar!";

namespace {

// Per modality bank (and Bradesco's layout): the page whose code edit takes a scanned collection
// slip (form "11") and the one that takes any other code; whether the collection-slip page shows
// the reader's lamp (the bank-slip page always does).
struct DestinoLeitor {
    // Where both page names are the same, the scanned form makes no difference to the target.
    int Banco;
    LeiauteAba Leiaute;
    const char* Arrecadacao;
    const char* Boleto;
    bool LampadaArrecadacao = false;
};
// The names must equal the page names in AbasBanco(), since the pages are found by them. Bank 237
// needs a row for each layout; the others have one.
const DestinoLeitor kDestinosLeitor[] = {
    {1, LeiauteAba::Qualquer, "TabDupBancariaBB", "TabDupBancariaBB"},
    {33, LeiauteAba::Qualquer, "TabContasTributosComCodigoBarrasSantander", "TabDupBancariaSantander", true},
    {41, LeiauteAba::Qualquer, "tabBanrisulContasTributosComCodigoBarras", "tabBanrisulTT"},
    {237, LeiauteAba::Cnab240, "TabContasTributosComCodigoBarras", "TabDupBancariaBradesco", true},
    {237, LeiauteAba::Outro, "TabSheet_terceiro", "TabSheet_terceiro"},
    {341, LeiauteAba::Qualquer, "TabDupBancariaItau", "TabDupBancariaItau"},
    {356, LeiauteAba::Qualquer, "TabDupBancariaReal", "TabDupBancariaReal"},
    {399, LeiauteAba::Qualquer, "TabSheet2", "TabSheet2"},
    {409, LeiauteAba::Qualquer, "TabDupBancariaUnb", "TabDupBancariaUnb"},
    {422, LeiauteAba::Qualquer, "tabSafraTitulo", "tabSafraTitulo"},
    {637, LeiauteAba::Qualquer, "tabSofisaContasTributosComCodigoBarras", "tabSofisaTT"},
    {745, LeiauteAba::Qualquer, "TabDupBancariaCtb", "TabDupBancariaCtb"},
    {756, LeiauteAba::Qualquer, "TbSContasTributosComCodigoBarrasSicoob", "TbSDupBancariaSicoob", true},
};

} // namespace

// Bank 33 with form "11" leads to its bills page, and with another form, or none yet, to its slip
// page. The result is a string literal, valid for the whole run, or nullptr when the bank is unset
// or not in the table.
const char* PaginaDoLeitor(std::optional<int> Banco, const std::string& Leiaute, const std::string& Forma)
{
    if (!Banco)
        return nullptr;
    const bool cnab = Leiaute == kLeiauteCnab240;
    for (const DestinoLeitor& d : kDestinosLeitor) {
        if (d.Banco != *Banco)
            continue;
        // Skips the row of the other layout; a Qualquer row passes both tests.
        if ((d.Leiaute == LeiauteAba::Cnab240 && !cnab) || (d.Leiaute == LeiauteAba::Outro && cnab))
            continue;
        return sys::trim(Forma) == "11" ? d.Arrecadacao : d.Boleto;
    }
    return nullptr;
}

bool PaginaComLampada(const char* Pagina)
{
    // The name must not be null, so a nullptr from PaginaDoLeitor has to be caught before this
    // call. As a std::string it is compared by content, not by address.
    const std::string p = Pagina;
    for (const DestinoLeitor& d : kDestinosLeitor)
        if (p == d.Boleto || (p == d.Arrecadacao && d.LampadaArrecadacao))
            return true;
    return false;
}

const char* const MsgBancoNaoEncontrado = "Banco não encontrado. Verifique!";
const char* const MsgBancoFornecedorNaoLocalizado = "Banco do Fornecedor não Localizado! Por favor, verifique!";

// Starts from the defaults of RegraBancoFornecedor and changes just what a bank does differently,
// so an unlisted bank gets the plain defaults.
RegraBancoFornecedor RegraBancoFornecedorDoBanco(int Banco, bool Cnab240)
{
    RegraBancoFornecedor r;
    switch (Banco) {
    case 1:
        r.VazioMantemNome = true;
        r.BancoUmSemCompensacao = true;
        break;
    case 237:
        // The one rule that depends on the layout: the warning belongs to CNAB 240, and the flag
        // has no effect for the other banks.
        r.AvisaSemNome = Cnab240;
        break;
    case 399: // the HSBC credit page names a bank only when one is set
        r.VazioMantemNome = true;
        r.ZeroMantemNome = true;
        break;
    // Follows the same two rules as banks 41, 422 and 637 below, but turns off F3NoTipo; a change
    // meant for all four has to be made in both places.
    case 756:
        r.ErrosDaConsulta = true;
        r.RecusaDesconhecido = true;
        r.F3NoTipo = false;
        break;
    case 41:
    case 422:
    case 637:
        r.ErrosDaConsulta = true;
        r.RecusaDesconhecido = true;
        break;
    default:
        break;
    }
    return r;
}

// Codes are text with leading zeros and gaps in the sequence, so neither a number nor a position
// can stand in for one.
const std::vector<FilialCitibank>& FiliaisCitibank()
{
    static const std::vector<FilialCitibank> f = {
        {"001", "SÃO PAULO"},    {"003", "RIO DE JANEIRO"}, {"004", "CAMPINAS"},       {"006", "RECIFE"},
        {"007", "SALVADOR"},     {"008", "BRASILIA"},       {"009", "BELO HORIZONTE"}, {"010", "CURITUBA"},
        {"011", "PORTO ALEGRE"}, {"016", "RIBEIRÃO PRETO"}, {"021", "CAMPO GRANDE"}};
    return f;
}

// The comparison is exact, without trimming: "001" finds its branch, "1" does not. An unknown code
// gives an empty name, not an error.
std::string FilialCitibankDoCodigo(const std::string& Codigo)
{
    for (const FilialCitibank& f : FiliaisCitibank())
        if (Codigo == f.Codigo)
            return f.Filial;
    return {};
}

const char* const MsgContaIncompleta = "Somente um crédito em conta com banco, agência e conta informados pode "
                                       "atualizar o cadastro do fornecedor!";

// Decides in three steps whether the payment's data may go into the supplier's record: permission,
// then PIX, then a complete account. The first step that applies ends the decision, and the result
// carries either a refusal or what to update; the update itself is left to the caller.
DecisaoAtualizaFornecedor DecideAtualizaFornecedor(const EntradaAtualizaFornecedor& e)
{
    DecisaoAtualizaFornecedor d;
    // Tested first so that a user without the right gets this message whatever the payment looks
    // like.
    if (!e.PodeAlterarFornecedor) {
        d.Recusa = Recusa {"Usuário sem permissão para alterar o cadastro de fornecedores!"};
        return d;
    }
    // A missing bank becomes 0, which matches none of the banks below.
    const int banco = e.Banco.value_or(0);
    const std::string forma = sys::trim(e.Forma);
    // With these banks forms 45 and 47 pay by PIX key, so the agency and account tests further
    // down are skipped. With another bank the same forms reach the account test and are refused,
    // since they are not in its list.
    if ((banco == 341 || banco == 237 || banco == 41 || banco == 637) && (forma == "45" || forma == "47")) {
        d.Atualiza = AtualizaFornecedor::Pix;
        return d;
    }
    // Only the forms that credit an account carry the supplier's own account: a boleto's or a
    // tax's bank is the issuer's.
    static const std::set<std::string> credito = {"01", "03", "05", "07", "08", "41", "43", "071", "072", "073"};
    const std::string agencia = sys::trim(e.Agencia), conta = sys::trim(e.Conta);
    // Digits alone, and at least one: "1234" passes, while "1234-5" and an empty text do not. A
    // check digit typed into the same value therefore causes a refusal.
    const auto numero = [](const std::string& s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
    };
    // All parts must hold together, because half an account written to the supplier would spoil a
    // complete one stored there. Zero, a negative number and a missing payee bank all count as no
    // bank.
    if (!credito.count(forma) || e.BancoFornecedor.value_or(0) <= 0 || !numero(agencia) || !numero(conta)) {
        d.Recusa = Recusa {MsgContaIncompleta};
        return d;
    }
    d.Atualiza = AtualizaFornecedor::Conta;
    return d;
}

} // namespace zepta::payables
