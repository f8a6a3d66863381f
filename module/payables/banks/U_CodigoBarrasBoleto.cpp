/*
 * Checks boleto codes, both typed lines and bar codes, and splits them into the columns of a
 * payment row according to the bank's configured layout. SetarCodBarraBoleto is the full path: it
 * loads the layout, has DivideCodigoBoleto check and cut the text, and writes the pieces only if
 * the split succeeded. Collection slips, which begin with 8, follow their own check digit rules
 * and have a separate reader. The grid functions show the same columns for correction and write
 * the values back to the row. Refusals are returned as values, with the control to focus filled in
 * where the caller gives one.
 */
#include "module/payables/banks/U_CodigoBarrasBoleto.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_FuncoesTexto.h"
#include "platform/db/dataset/MemoryDataSet.h"
#include "platform/db/dataset/Query.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/Errors.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace zepta::payables {

namespace db = platform::db;
namespace ui = platform::ui;

const char* const MsgNomeCampoInvalido = "Nome de Campo Inválido!";
const char* const MsgQuantidadeLinha = "Atenção! Quantidade de dígitos da Linha Digitável Incorreta!";
const char* const MsgQuantidadeCodigo = "Atenção! Quantidade de dígitos do Código de Barra Incorreta!";

namespace {

// The \r breaks the message into two lines.
const char* const kMsgLinhaIncorreta = "Atenção! Linha Digitável Incorreta!\rDac´s da Linha Digitável não conferem!";
const char* const kMsgCodigoIncorreto =
    "Atenção! Código de Barra Incorreto!\rDígito verificador do Código de Barras não confere!";

// The one column that is delivered as a number instead of text.
const char* const kValorDocumento = "VALOR_DOCUMENTO";

// Empty text counts as not numeric, so a caller that passed this test may read the first
// character.
bool soDigitos(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

// Collection slips: modulus 10 when the value identifier (third digit) is 6 or 7, else 11.
int moduloArrecadacao(const std::string& codigo) { return codigo[2] == '6' || codigo[2] == '7' ? 10 : 11; }

bool confereArrecadacao(const std::string& barra)
{
    // The length is tested first because the modulus and the digit are read from fixed positions.
    // The fourth digit checks the other 43, so it is cut out before the calculation.
    if (barra.size() != 44)
        return false;
    const int modulo = moduloArrecadacao(barra);
    return DigitoVerificador(barra.substr(0, 3) + barra.substr(4), modulo) == barra[3] - '0';
}

// The focus is usually left empty here; functions that know the control fill it in afterwards.
Recusa erro(std::string mensagem, std::string foco = {})
{
    return Recusa {std::move(mensagem), ui::MsgDlgType::Error, false, std::move(foco)};
}

Recusa recusa(TipoLeiauteBoleto tipo)
{
    return erro(tipo == LinhaDigitavel ? kMsgLinhaIncorreta : kMsgCodigoIncorreto);
}

} // namespace

// These names double as column names of the payment row. The list is built once and shared, and it
// is the gate that a configured name has to pass before it is used to reach a field.
const std::vector<std::string>& CamposBoletoPermitidos()
{
    static const std::vector<std::string> campos = {"CAMPO_LIVRE", "FATOR_VENCIMENTO", "VALOR_DOCUMENTO",
                                                    "CARTEIRA",    "NOSSO_NUMERO",     "DIGITO_CODIGO_BARRA",
                                                    "MOEDA",       "CODIGO_BANCO"};
    return campos;
}

bool CampoBoletoPermitido(const std::string& NomeCampo)
{
    const auto& c = CamposBoletoPermitidos();
    return std::find(c.begin(), c.end(), NomeCampo) != c.end();
}

std::string ConverteLinhaDigitavel(const std::string& Linha)
{
    // Shorter text gives an empty result, which also keeps the fixed positions below in range.
    if (Linha.size() < 47)
        return {};
    // Reorders the 47 digits into the 44 of the bar code: 4 leading digits, the general check
    // digit (33rd), the 14 digits of due date factor and value, then the free field in parts of 5,
    // 10 and 10. The 10th, 21st and 32nd digits are left out: they check only the typed line, and
    // 47 - 3 = 44.
    return Linha.substr(0, 4) + Linha.substr(32, 1) + Linha.substr(33, 14) + Linha.substr(4, 5) + Linha.substr(10, 10) +
        Linha.substr(21, 10);
}

std::optional<Recusa> ConfereCodigoBoleto(const std::string& Texto, TipoLeiauteBoleto Tipo)
{
    // Refuses empty text as well, so the first digit can be read next.
    if (!soDigitos(Texto))
        return recusa(Tipo);
    const bool arrecadacao = Texto[0] == '8';
    if (Tipo == CodigoBarra) {
        const bool ok = arrecadacao ? confereArrecadacao(Texto) : ValidaDVCodigoBarras(Texto);
        return ok ? std::nullopt : std::optional(recusa(Tipo));
    }
    // A collection line has 48 digits: four blocks of 11, each followed by its own check digit.
    // Joining the blocks without those digits gives back the 44-digit bar code, whose general
    // digit is then checked too.
    if (arrecadacao) {
        if (Texto.size() != 48)
            return recusa(Tipo);
        const int modulo = moduloArrecadacao(Texto);
        std::string barra;
        for (std::size_t b = 0; b < 4; ++b) {
            const std::string bloco = Texto.substr(b * 12, 11);
            if (DigitoVerificador(bloco, modulo) != Texto[b * 12 + 11] - '0')
                return recusa(Tipo);
            barra += bloco;
        }
        return confereArrecadacao(barra) ? std::nullopt : std::optional(recusa(Tipo));
    }
    if (!ValidaDVLinhaDigitavel(Texto))
        return recusa(Tipo);
    // The line's own digits may all agree while the general digit does not, so a 47-digit line is
    // also converted and checked as a bar code.
    if (Texto.size() == 47 && !ValidaDVCodigoBarras(ConverteLinhaDigitavel(Texto)))
        return recusa(Tipo);
    return {};
}

std::optional<Recusa> ConfereEntradaBoleto(const std::string& Texto, TipoLeiauteBoleto Tipo, const std::string& Foco)
{
    std::optional<Recusa> r;
    if (Tipo == LinhaDigitavel && Texto.size() >= 48)
        r = erro(MsgQuantidadeLinha);
    else if (Tipo == CodigoBarra && Texto.size() > 44)
        r = erro(MsgQuantidadeCodigo);
    else if (Texto.size() != (Tipo == LinhaDigitavel ? 47u : 44u))
        r = recusa(Tipo);
    else
        r = ConfereCodigoBoleto(Texto, Tipo);
    if (r)
        r->Foco = Foco;
    return r;
}

const char* const MsgDigitoArrecadacao = "Atenção! Dígito Verificador não confere!";
const char* const MsgBloco12Digitos =
    "Atenção! O Bloco da Linha digitável deverá conter 12 dígitos. Por favor verifique.";
const char* const MsgBloco1Primeiro =
    "Atenção! O Bloco 1 deve ser preenchido antes de preencher os demais blocos. Por favor verifique.";
const char* const MsgDigitoBloco = "Atenção! Dígito Verificardo não confere!";

CodBarFEBRABAN LeCodBarFEBRABAN(const std::string& Codigo, double EmissaoTitulo)
{
    CodBarFEBRABAN r;
    // Three checks in order: too long, then wrong length or a non-digit, then the check digit.
    // Until all pass, only the refusal is filled in.
    if (Codigo.size() > 44) {
        r.Recusa = erro(MsgQuantidadeCodigo);
        return r;
    }
    if (Codigo.size() != 44 || !soDigitos(Codigo)) {
        r.Recusa = erro(MsgDigitoArrecadacao);
        return r;
    }
    const int modulo = moduloArrecadacao(Codigo);
    if (DigitoVerificador(Codigo.substr(0, 3) + Codigo.substr(4), modulo) != Codigo[3] - '0') {
        r.Recusa = erro(MsgDigitoArrecadacao);
        return r;
    }
    r.codigoBarra = Codigo;
    // Rebuilds the typed line from the bar code: four blocks of 11 digits, each extended to 12
    // with its calculated check digit.
    for (std::size_t b = 0; b < 4; ++b) {
        const std::string bloco = Codigo.substr(b * 11, 11);
        r.linhaDigitavelBloco[b] = bloco + std::to_string(DigitoVerificador(bloco, modulo));
    }
    // Eleven digits with the last two as cents: 00000012345 becomes 123.45.
    r.Valor = std::stod(Codigo.substr(4, 11)) / 100;
    // The free field starts at 24 for segment 6, at 20 otherwise; a date heads it as YYYYMMDD.
    const std::string data = Codigo.substr(Codigo[1] == '6' ? 23 : 19, 8);
    const int ano = std::stoi(data.substr(0, 4)), mes = std::stoi(data.substr(4, 2)),
              dia = std::stoi(data.substr(6, 2));
    // Those eight positions need not hold a date, so they count only if they form a real one:
    // 20240230 is dropped.
    if (platform::sys::isValidDate(ano, mes, dia)) {
        const double d = platform::sys::encodeDate(ano, mes, dia);
        // The time of day is cut from the issue date, so a slip due on the day of issue is
        // accepted. An earlier date is taken as not being the due date and is left out.
        if (d >= static_cast<double>(static_cast<long long>(EmissaoTitulo)))
            r.DataVencimento = d;
    }
    return r;
}

std::optional<Recusa> ConfereBlocoLinhaDigitavel(const std::string& Bloco, const std::string& Bloco1,
                                                 const std::string& Foco)
{
    // A block not yet filled in is no error.
    if (Bloco.empty())
        return std::nullopt;
    if (Bloco.size() != 12)
        return Recusa {MsgBloco12Digitos, ui::MsgDlgType::Warning, false, Foco};
    // Block 1 is needed for checking any block, because its third digit decides the modulus for
    // all four.
    if (Bloco1.size() < 12)
        return Recusa {MsgBloco1Primeiro, ui::MsgDlgType::Warning, false, Foco};
    const int modulo = Bloco1[2] == '6' || Bloco1[2] == '7' ? 10 : 11;
    // The last character is tested as a digit before it is turned into a number for the
    // comparison.
    if (!std::isdigit(static_cast<unsigned char>(Bloco[11])) ||
        DigitoVerificador(Bloco.substr(0, 11), modulo) != Bloco[11] - '0')
        return erro(MsgDigitoBloco, Foco);
    return std::nullopt;
}

DivisaoBoleto DivideCodigoBoleto(const std::string& Texto, TipoLeiauteBoleto Tipo,
                                 std::vector<LinhaLeiauteBoleto> Leiaute)
{
    DivisaoBoleto d;
    // No text, the mark "!" or a bank with no layout yields neither a split nor a refusal, so
    // callers must test Dividiu and not only Recusa.
    if (Texto.empty() || Texto == "!" || Leiaute.empty())
        return d;
    // Pieces of one column are joined in this order. The stable sort keeps rows with equal order
    // as they came.
    std::stable_sort(Leiaute.begin(), Leiaute.end(),
                     [](const LinhaLeiauteBoleto& a, const LinhaLeiauteBoleto& b) { return a.Ordem < b.Ordem; });
    int fim = 0;
    for (const auto& l : Leiaute) {
        if (!CampoBoletoPermitido(l.NomeCampo)) {
            d.Recusa = erro(MsgNomeCampoInvalido + std::string(" (") + l.NomeCampo + ")");
            return d;
        }
        // Last position the layout reaches, counted from 1: position 10 with size 5 ends at 14.
        // The text has to be at least this long, which keeps every cut below complete.
        fim = std::max(fim, l.Posicao + l.Tamanho - 1);
    }
    if (static_cast<int>(Texto.size()) < fim) {
        d.Recusa =
            erro("Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a parametrização desse banco!\r"
                 "Existem campos parametrizados que vão até a posição " +
                 std::to_string(fim) + " e o código de barras informado possui apenas " + std::to_string(Texto.size()) +
                 " posições.");
        return d;
    }
    d.Recusa = ConfereCodigoBoleto(Texto, Tipo);
    if (d.Recusa)
        return d;
    // Pieces of one column join in layout order; the document value is read once they are joined.
    std::map<std::string, std::size_t> indice;
    for (const auto& l : Leiaute) {
        std::string pedaco;
        // Positions count from 1, the string from 0. A row with a position or size below 1 adds an
        // empty piece.
        if (l.Posicao >= 1 && l.Tamanho >= 1)
            pedaco = Texto.substr(l.Posicao - 1, l.Tamanho);
        // The map remembers where each column already stands in d.Campos, so a second row for the
        // same column extends its text instead of adding an entry.
        auto [it, novo] = indice.try_emplace(l.NomeCampo, d.Campos.size());
        if (novo)
            d.Campos.push_back({l.NomeCampo, pedaco, std::nullopt});
        else
            d.Campos[it->second].Texto += pedaco;
    }
    for (auto& c : d.Campos) {
        if (c.NomeCampo != kValorDocumento)
            continue;
        // The text holds digits only (the check above refused anything else).
        c.Numero = c.Texto.empty() ? 0.0 : std::stod(c.Texto) / 100.0;
        // The value now lives in Numero alone.
        c.Texto.clear();
    }
    // Set only after everything above has passed; AplicaDivisaoBoleto writes nothing without it.
    d.Dividiu = true;
    return d;
}

std::vector<LinhaLeiauteBoleto> LeiauteBoleto(double IdTipoCodBar, TipoLeiauteBoleto Tipo)
{
    db::Query q;
    PreparaConsulta(q,
                    "Select /*PRG #6018 */ C.* , MAX(C.posicao + C.tamanho - 1) over() posicao_maxima\n"
                    "  From Zepta_Fin.V_Config_Boleto C\n"
                    " Where C.id_tipo_codbar = :id_tipo_codbar\n"
                    "   And C.tipo = :tipo\n"
                    " Order By Ordem");
    q.ParamByName("id_tipo_codbar").SetAsFloat(IdTipoCodBar);
    q.ParamByName("tipo").SetAsInteger(Tipo);
    q.Open();
    std::vector<LinhaLeiauteBoleto> linhas;
    // The rows are copied out, so the layout can be used after the query is gone.
    for (q.First(); !q.Eof(); q.Next())
        linhas.push_back({static_cast<int>(q["ORDEM"].AsInteger()), q["NOME_CAMPO"].AsString(),
                          static_cast<int>(q["POSICAO"].AsInteger()), static_cast<int>(q["TAMANHO"].AsInteger()),
                          q["DESCRICAO"].AsString()});
    return linhas;
}

namespace {

// A column of the row by its name; the name is one of the allowed columns.
db::Field& campoPermitido(db::DataSet& Modalidade, const std::string& nome)
{
    // Stops a configured name outside the list from reaching some other column of the row.
    if (!CampoBoletoPermitido(nome))
        throw std::runtime_error(MsgNomeCampoInvalido);
    return Modalidade.FieldByName(nome);
}

void grava(db::Field& f, const std::string& texto, const std::optional<double>& numero)
{
    // The number is tested first because a document value arrives with its text emptied and would
    // otherwise be cleared. Empty text is stored as null.
    if (numero)
        f.SetAsFloat(*numero);
    else if (texto.empty())
        f.Clear();
    else
        f.SetAsString(texto);
}

} // namespace

void AplicaDivisaoBoleto(db::DataSet& Modalidade, const DivisaoBoleto& Divisao)
{
    if (!Divisao.Dividiu)
        return;
    // All target columns are emptied before any is filled, so new values never stand beside those
    // of an earlier code.
    for (const auto& c : Divisao.Campos)
        campoPermitido(Modalidade, c.NomeCampo).Clear();
    for (const auto& c : Divisao.Campos)
        grava(campoPermitido(Modalidade, c.NomeCampo), c.Texto, c.Numero);
}

std::optional<Recusa> SetarCodBarraBoleto(db::DataSet& Modalidade, const std::string& Texto, TipoLeiauteBoleto Tipo,
                                          const std::string& Foco)
{
    if (Texto.empty() || Texto == "!")
        return std::nullopt;
    // Without a bar code type there is no layout to look up, so the row is left as it is and
    // nothing is refused.
    const db::Field& tipo = Modalidade.FieldByName("ID_TIPO_CODBAR");
    if (tipo.IsNull())
        return std::nullopt;
    DivisaoBoleto d = DivideCodigoBoleto(Texto, Tipo, LeiauteBoleto(tipo.AsFloat(), Tipo));
    // A bank without a layout also ends here, with no refusal to return.
    if (!d.Dividiu) {
        if (d.Recusa)
            d.Recusa->Foco = Foco;
        return d.Recusa;
    }
    // Edit is started only after a successful split, so a refused code does not change the state
    // of the row.
    if (!Modalidade.InEditMode())
        Modalidade.Edit();
    AplicaDivisaoBoleto(Modalidade, d);
    return std::nullopt;
}

namespace {

// The grid's scroll events, held back while the grid is filled or walked in code.
struct SemRolagem {
    db::DataSet& g;
    db::DataSet::Event antes, depois, insere;
    explicit SemRolagem(db::DataSet& grade)
        : g(grade)
        , antes(grade.BeforeScroll)
        , depois(grade.AfterScroll)
        , insere(grade.BeforeInsert)
    {
        // The handlers were saved in the initializer list, which runs before this line clears
        // them.
        g.BeforeScroll = g.AfterScroll = g.BeforeInsert = nullptr;
    }
    // Puts the handlers back on every way out of the scope, exceptions included.
    ~SemRolagem()
    {
        g.BeforeScroll = antes;
        g.AfterScroll = depois;
        g.BeforeInsert = insere;
    }
};

} // namespace

void PreparaGradeBoleto(db::MemoryDataSet& Grade, db::DataSet& Modalidade)
{
    // The grid is closed before its columns are defined anew; MontaGradeBoleto later creates and
    // fills it.
    Grade.Close();
    Grade.FieldDefs.clear();
    Grade.AddFieldDef("DESCRICAO_CAMPO", db::FieldType::String, 100);
    Grade.AddFieldDef("VALOR_CAMPO", db::FieldType::String, 60);
    Grade.AddFieldDef("NOME_CAMPO", db::FieldType::String, 30);
    // The grid lists the layout's fields; the user corrects values, never adds rows.
    Grade.BeforeInsert = [](db::DataSet&) { platform::sys::Abort(); };
    // Both datasets are captured by reference and have to outlive these handlers. Scrolling writes
    // the row being left and then the one reached, so a corrected value gets to the payment row
    // without a separate save.
    auto escreve = [&Grade, &Modalidade](db::DataSet&) { SetaValorCampoBoleto(Modalidade, Grade, false); };
    Grade.BeforeScroll = escreve;
    Grade.AfterScroll = escreve;
}

void MontaGradeBoleto(db::DataSet& Modalidade, TipoLeiauteBoleto Tipo, db::MemoryDataSet& Grade)
{
    // Closed at once, so that a row with no type or no layout leaves the grid closed and does not
    // show the previous row's fields.
    Grade.Close();
    const db::Field& tipo = Modalidade.FieldByName("ID_TIPO_CODBAR");
    if (tipo.IsNull() || tipo.AsString().empty())
        return;
    db::Query q;
    // Distinct lists a column once when it is cut in several pieces that share one description.
    PreparaConsulta(q,
                    "Select /*PRG #6018 */ Distinct C.descricao, C.nome_campo\n"
                    "  From Zepta_Fin.V_Config_Boleto C\n"
                    " Where Nvl(C.id_tipo_codbar, 0) = :id_tipo_codbar\n"
                    "   And C.tipo = :tipo");
    q.ParamByName("id_tipo_codbar").SetAsFloat(tipo.AsFloat());
    q.ParamByName("tipo").SetAsInteger(Tipo);
    q.Open();
    if (q.IsEmpty())
        return;
    std::vector<std::vector<db::Variant>> linhas;
    for (q.First(); !q.Eof(); q.Next()) {
        const std::string nome = q["NOME_CAMPO"].AsString();
        std::string valor;
        // A name outside the allowed list is still shown, but with a blank value, because it is
        // not looked up in the row.
        if (CampoBoletoPermitido(nome)) {
            const db::Field& f = Modalidade.FieldByName(nome);
            // Numbers as the user types them back (decimal comma, no grouping).
            valor = f.IsNull() ? std::string() : f.Text();
        }
        // An empty value is stored as one blank; SetaValorCampoBoleto trims it and reads it as
        // empty again.
        linhas.push_back(
            {db::Variant(q["DESCRICAO"].AsString()), db::Variant(valor.empty() ? " " : valor), db::Variant(nome)});
    }
    // Needed for the appends: the BeforeInsert handler set in PreparaGradeBoleto aborts every
    // insert, and the scroll handlers would write back to the row while the grid is still filling.
    SemRolagem quieta(Grade);
    Grade.CreateDataSet();
    for (const auto& l : linhas)
        Grade.AppendRecord(l);
    Grade.First();
}

void SetaValorCampoBoleto(db::DataSet& Modalidade, db::MemoryDataSet& Grade, bool TodosCampos)
{
    // Scroll events also arrive while the payment row is only being viewed; nothing is written
    // then.
    if (!Modalidade.InEditMode() || !Grade.Active() || Grade.IsEmpty())
        return;
    // A value still being typed is posted first, so that the read below sees it.
    if (Grade.InEditMode())
        Grade.Post();
    auto escreve = [&] {
        const std::string nome = Grade["NOME_CAMPO"].AsString();
        if (nome.empty())
            return;
        db::Field& f = campoPermitido(Modalidade, nome);
        // Blanks alone mean no value and clear the column; other text goes through SetText, the
        // counterpart of the Text() used to fill the grid.
        std::string valor = TiraEspacos(Grade["VALOR_CAMPO"].AsString());
        if (valor.empty())
            f.Clear();
        else
            f.SetText(valor);
    };
    if (!TodosCampos) {
        escreve();
        return;
    }
    // Without this each Next would fire the scroll handlers, which call this same function for the
    // single row.
    SemRolagem quieta(Grade);
    for (Grade.First(); !Grade.Eof(); Grade.Next())
        escreve();
}

} // namespace zepta::payables
