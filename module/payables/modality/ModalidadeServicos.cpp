#include "module/payables/modality/ModalidadeServicos.h"

#include "platform/sys/Text.h"

#include <map>
#include <tuple>

namespace zepta::payables {

namespace sys = platform::sys;

namespace {

const std::vector<ItemServico> kServicoBoleto = {
    {"20", "Pagamento Fornecedores"}, {"98", "Pagamentos Diversos"}, {"22", "Tributos"}};

const std::vector<ItemServico> kServicoBradesco = {{"01", " Crédito em Conta"},
                                                   {"02", "Pagamento de Aluguel/Condomínio"},
                                                   {"03", "Pagamento de Duplicata/Títulos"},
                                                   {"04", "Pagamento de Dividendos"},
                                                   {"05", "Pagamento de Mensalidade Escolar"},
                                                   {"06", "Pagamento de Salários"},
                                                   {"07", "Pagamento a Fornecedores"},
                                                   {"08", "Operações de Câmbios/Fundos/Bolsa de Valores"},
                                                   {"09", "Repasse de Arrecadação/Pagamento de Tributos"},
                                                   {"10", "Transferência Internacional em Real"},
                                                   {"11", "DOC para Poupança"},
                                                   {"12", "DOC para Depósito Judicial"},
                                                   {"13", "Outros"},
                                                   {"16", "Pagamento de bolsa auxílio"},
                                                   {"17", "Remuneração à cooperado"},
                                                   {"18", "Pagamento de honorários"},
                                                   {"19", "Pagamento de prebenda (Remuneração a padres e sacerdotes)"}};

const std::vector<ItemServico> kServicoItau = {{"10", "Dividendos"},
                                               {"15", "Debêntures "},
                                               {"20", "Fornecedores"},
                                               {"22", "Tributos"},
                                               {"30", "Salários"},
                                               {"40", "Fundos De Investimentos"},
                                               {"50", "Sinistros De Seguros"},
                                               {"60", "Despesas Viajante Em Trânsito"},
                                               {"80", "Representantes Autorizados"},
                                               {"90", "Benefícios"},
                                               {"98", "Diversos"}};

} // namespace

const std::vector<EscolhaServico>& EscolhasServico()
{
    static const std::vector<EscolhaServico> e = {
        {"rgTipoServicoBradesco", "TabCreditoCCBradesco", nullptr, "FINALIDADE_DOC", " Tipo de Serviço ", 2,
         kServicoBradesco},
        {"rgTipoServicoDupBradesco", "TabDupBancariaBradesco", nullptr, "FINALIDADE_DOC", " Tipo de Serviço ", 3,
         kServicoBoleto},
        {"rgTipoServicoItau", "TabCreditoCCItau", nullptr, "FINALIDADE_DOC", " Tipo de Serviço ", 3, kServicoItau},
        {"rgTipoServicoDupItau", "TabDupBancariaItau", nullptr, "FINALIDADE_DOC", " Tipo de Serviço ", 3,
         kServicoBoleto},
        // Only its first item is known: the supplier payment every new row starts with.
        {"rgTipoServicoBB",
         "TabCreditoCCBB",
         "pnlTipoServPagBB",
         "FINALIDADE_DOC",
         " Tipo de Serviço ",
         1,
         {{"20", "Pagamento Fornecedor"}}},
        // The boleto pages of Banco do Brasil and Banco Real offer what the other boleto pages do.
        {"rgTipoServicoDupBB", "TabDupBancariaBB", nullptr, "FINALIDADE_DOC", " Tipo de Serviço ", 3, kServicoBoleto},
        {"rgTipoServicoDupReal", "TabDupBancariaReal", nullptr, "FINALIDADE_DOC", " Tipo de Serviço ", 3,
         kServicoBoleto},
        {"rgTipoServicoUnb",
         "TabCreditoCCUnb",
         nullptr,
         "FINALIDADE_DOC",
         " Tipo de Serviço ",
         3,
         {{"1", "Pagamento Salários"},
          {"2", "Pagamento de Fornecedores"},
          {"3", "Pagamento de Terceiros"},
          {"4", "Seviços"},
          {"7", "Ordem de Pagamento"},
          {"8", "Cheque Administrativo"}}},
        {"rgCamaraCompensacaoUnb",
         "TabCreditoCCUnb",
         nullptr,
         "CODIGO_COMPENSACAO",
         " Câmara de Compensação ",
         3,
         {{"5", "DOC"}, {"7", "TED"}, {"8", "TED Especial"}}},
        // Santander's credit page: the account type and the clearing house of a transfer to another
        // bank, and the service type, which offers what the boleto pages do.
        {"rgTipoContaSantander",
         "TabCreditoCCSantander",
         "pnlTipoContaSantander",
         "TIPO_CONTA",
         " Tipo de Conta ",
         2,
         {{"1", "Conta Corrente"}, {"2", "Conta Poupança"}}},
        {"rgCamaraCompensacaoSantander",
         "TabCreditoCCSantander",
         "pnlCamaraCompensacaoSantander",
         "CODIGO_COMPENSACAO",
         " Câmara de Compensação ",
         3,
         {{"700", "DOC"}, {"018", "TED CIP"}, {"810", "TED STR"}}},
        {"rgTipoServicoSantander", "TabCreditoCCSantander", "pnlTipoServicoSantander", "FINALIDADE_DOC",
         " Tipo de Serviço ", 3, kServicoBoleto},
        // The PIX pages' payment type: the service types of the bank's credit page.
        {"cxDBRG_tipo_do_pagamento", "TabPix", nullptr, "FINALIDADE_DOC", " Tipo de Pagamento ", 2, kServicoBradesco},
        {"cxDBRG_itau_pix", "tbPIX", nullptr, "FINALIDADE_DOC", " Tipo de Pagamento ", 3, kServicoItau},
        // HSBC's purposes are known by their codes.
        {"WimbelDBRadioGroup12",
         "TabSheet1",
         nullptr,
         "FINALIDADE_DOC",
         " Finalidade ",
         10,
         {{"10", "10"},
          {"20", "20"},
          {"22", "22"},
          {"34", "34"},
          {"36", "36"},
          {"40", "40"},
          {"60", "60"},
          {"61", "61"},
          {"62", "62"},
          {"70", "70"},
          {"90", "90"},
          {"91", "91"},
          {"92", "92"},
          {"95", "95"},
          {"30", "30"},
          {"31", "31"},
          {"32", "32"},
          {"33", "33"},
          {"39", "39"}}},
    };
    return e;
}

std::vector<const EscolhaServico*> EscolhasDaPagina(const std::string& Pagina)
{
    std::vector<const EscolhaServico*> r;
    for (const EscolhaServico& e : EscolhasServico())
        if (Pagina == e.Pagina)
            r.push_back(&e);
    return r;
}

std::vector<std::string> TitulosServico(const EscolhaServico& e)
{
    std::vector<std::string> r;
    for (const ItemServico& i : e.Itens)
        r.push_back(i.Titulo);
    return r;
}

std::vector<std::string> ValoresServico(const EscolhaServico& e)
{
    std::vector<std::string> r;
    for (const ItemServico& i : e.Itens)
        r.push_back(i.Valor);
    return r;
}

namespace {

using Codigos = std::set<std::string>;
using E = EstadoServico;

// One rule: the state of a control (or of one of its items) while the code is listed (Dentro)
// and while it is not (Fora; none: left as it is).
struct RegraServico {
    int Banco;
    LeiauteAba Leiaute;
    std::string Controle;
    int Item;
    E Estado;
    Codigos Lista;
    bool Dentro;
    std::optional<bool> Fora;
    bool SemFavorecido = false;
};

// "Only for these codes" and "unless one of these codes".
RegraServico so(int banco, LeiauteAba l, std::string controle, int item, E estado, Codigos c)
{
    return {banco, l, std::move(controle), item, estado, std::move(c), true, false};
}
RegraServico exceto(int banco, LeiauteAba l, std::string controle, int item, E estado, Codigos c)
{
    return {banco, l, std::move(controle), item, estado, std::move(c), false, true};
}
// A control set while the code is listed and left as it is otherwise.
RegraServico quando(int banco, LeiauteAba l, std::string controle, E estado, Codigos c, bool valor)
{
    return {banco, l, std::move(controle), -1, estado, std::move(c), valor, std::nullopt};
}

const std::vector<RegraServico>& regrasServico()
{
    using L = LeiauteAba;
    constexpr E hab = E::Habilitado, vis = E::Visivel;
    const L cnab = L::Cnab240, qq = L::Qualquer;
    static const std::vector<RegraServico> r = [&] {
        std::vector<RegraServico> v;
        // The payee's agency and account on the credit page (and their captions) unless the form
        // pays by cheque or order at the counter.
        const std::pair<int, const char*> contas[] = {
            {237, "TabCreditoCCBradesco"}, {341, "TabCreditoCCItau"}, {1, "TabCreditoCCBB"}};
        for (const auto& [banco, pagina] : contas) {
            const std::string p = pagina;
            for (const std::string c :
                 {"dbAgForn", "dbDigAgForn", "dbCcForn", "dbDigCcForn", "lblAgencia", "lblConta"}) {
                if (banco == 1 && c.rfind("lbl", 0) == 0)
                    continue; // Banco do Brasil's rule names the edits only
                v.push_back(exceto(banco, banco == 237 ? cnab : qq, c + p, -1, hab, {"02", "10"}));
            }
        }
        // Bradesco "CNAB 240": items 1 to 9 of the credit page's service type; 10 to 17 are not touched.
        const Codigos bradesco[] = {{"01", "02", "03", "05", "10", "41"},
                                    {"01", "02", "03", "10", "41"},
                                    {"01", "02", "03", "05", "10", "30", "31", "41"},
                                    {"16", "17", "18", "19", "21", "22", "25", "27"},
                                    {"01", "02", "03", "04", "10", "41"},
                                    {"01", "02", "03", "05", "10", "41"},
                                    {"01", "02", "03", "10", "41"},
                                    {"01", "02", "03", "10", "41"},
                                    {"01", "02", "03", "05", "06", "10", "30", "31", "41"}};
        for (int i = 0; i < 9; ++i)
            v.push_back(so(237, cnab, "rgTipoServicoBradesco", i, hab, bradesco[i]));
        v.push_back(so(237, cnab, "rgTipoServicoDupBradesco", 0, hab, {"30", "31"}));
        v.push_back(so(237, cnab, "rgTipoServicoDupBradesco", 1, hab, {"13", "30", "31"}));
        v.push_back(so(237, cnab, "rgTipoServicoDupBradesco", 2, hab, {"19", "28"}));
        // Itaú: items 1 to 9 (10 and 11 are not touched) and the boleto page's three.
        const Codigos itau[] = {{"01", "02", "03", "05", "10", "41"},
                                {"01", "02", "03", "10", "41"},
                                {"01", "02", "03", "05", "06", "07", "10", "13", "30", "31", "41"},
                                {"16", "17", "18", "19", "21", "22", "25", "27", "28", "29"},
                                {"01", "02", "03", "10", "41", "60"},
                                {"01", "02", "03", "05", "10", "41"},
                                {"01", "02", "03", "10", "41"},
                                {"01", "02", "03", "10", "41"},
                                {"01", "02", "03", "05", "06", "07", "10", "13", "30", "31", "41"}};
        for (int i = 0; i < 9; ++i)
            v.push_back(so(341, qq, "rgTipoServicoItau", i, hab, itau[i]));
        v.push_back(so(341, qq, "rgTipoServicoDupItau", 0, hab, {"13", "30", "31"}));
        v.push_back(so(341, qq, "rgTipoServicoDupItau", 1, hab, {"13", "30", "31"}));
        v.push_back(so(341, qq, "rgTipoServicoDupItau", 2, hab, {"19", "28"}));
        // Banco do Brasil.
        v.push_back(exceto(1, qq, "dbeBancoTabCreditoCCBB", -1, hab, {"10"}));
        v.push_back(exceto(1, qq, "rgTipoServicoBB", 0, hab, {"05"}));
        v.push_back(exceto(1, qq, "rgTipoServicoDupBB", -1, hab, {"30", "31"}));
        v.push_back(exceto(1, qq, "pnlTipoServPagBB", -1, vis, {"04"}));
        // Banco Real. Its payee-bank search stays closed on a title with a payee of its own.
        v.push_back(exceto(356, qq, "pnlParcelaIpvaReal", -1, vis, {"27"}));
        v.push_back(exceto(356, qq, "dbeBancoTabCreditoCCReal", -1, hab, {"01"}));
        RegraServico pesquisaReal = exceto(356, qq, "psqBancoTabCreditoCCReal", -1, hab, {"01"});
        pesquisaReal.SemFavorecido = true;
        v.push_back(pesquisaReal);
        v.push_back(exceto(356, qq, "dbCcFornTabCreditoCCReal", -1, hab, {"02", "10"}));
        v.push_back(exceto(356, qq, "dbDigCcFornTabCreditoCCReal", -1, hab, {"02", "10"}));
        v.push_back(exceto(356, qq, "rgTipoServicoDupReal", -1, hab, {"30", "31"}));
        // Unibanco. Items 5 and 6 are also for a row without a form of payment: the empty code is
        // listed as such.
        v.push_back(so(409, qq, "pnlReceitaTributoUnb", -1, vis, {"05"}));
        v.push_back(so(409, qq, "rgCamaraCompensacaoUnb", 2, hab, {"01"}));
        for (int i = 0; i < 4; ++i)
            v.push_back(so(409, qq, "rgTipoServicoUnb", i, hab, {"01", "02"}));
        for (int i = 4; i < 6; ++i)
            v.push_back(so(409, qq, "rgTipoServicoUnb", i, hab, {"04", ""}));
        // Santander: the payee bank of the credit page, unless it is Santander's own credit.
        for (const char* c : {"dbeBancoTabCreditoCCSantander", "psqBancoTabCreditoCCSantander"}) {
            RegraServico s = exceto(33, qq, c, -1, hab, {"01"});
            s.SemFavorecido = true;
            v.push_back(s);
        }
        // Santander: the account type and clearing house for a transfer to another bank only, the
        // service type always, the title's observation for the forms that may carry it.
        for (const char* p : {"pnlTipoContaSantander", "pnlCamaraCompensacaoSantander"}) {
            v.push_back(quando(33, qq, p, vis, {"03"}, true));
            v.push_back(quando(33, qq, p, vis, {"01", "05", "10", "20", "35"}, false));
        }
        v.push_back(exceto(33, qq, "pnlTipoServicoSantander", -1, vis, {}));
        v.push_back(so(33, qq, "pnlObservacao", -1, vis, {"01", "03", "05", "10", "20"}));
        // The PIX pages: the key for a transfer (45), the QR code for a QR-code payment (47).
        const std::tuple<int, L, const char*, const char*, const char*> pix[] = {
            {237, cnab, "rgTipoChaveTabPix", "dbeChavePixTabPix", "dbmQRCodeTabPix"},
            {341, qq, "rgTipoChavetbPIX", "dbeChavePixtbPIX", "dbmQRCodetbPIX"}};
        for (const auto& [banco, l, tipo, chave, qr] : pix) {
            for (const char* c : {tipo, chave}) {
                v.push_back(quando(banco, l, c, hab, {"45"}, true));
                v.push_back(quando(banco, l, c, hab, {"47"}, false));
            }
            v.push_back(quando(banco, l, qr, hab, {"47"}, true));
            v.push_back(quando(banco, l, qr, hab, {"45"}, false));
        }
        // Itaú's payer and drawer on the boleto page: for its own and other banks' slips.
        v.push_back(quando(341, qq, "pnlPagadorItau", vis, {"30", "31"}, true));
        v.push_back(quando(341, qq, "pnlPagadorItau", vis, {"13", "19", "28"}, false));
        // HSBC: the purpose is fixed for the federal taxes and open on the other credit forms; the
        // boleto forms leave it as it is.
        v.push_back({399, qq, "WimbelDBRadioGroup12", -1, E::SomenteLeitura, {"34"}, true, std::nullopt});
        v.push_back({399,
                     qq,
                     "WimbelDBRadioGroup12",
                     -1,
                     E::SomenteLeitura,
                     {"01", "02", "03", "05", "07"},
                     false,
                     std::nullopt});
        return v;
    }();
    return r;
}

} // namespace

std::vector<EstadoDaForma> EstadosDaForma(int Banco, bool Cnab240, const std::string& Codigo)
{
    const std::string codigo = sys::trim(Codigo);
    std::vector<EstadoDaForma> r;
    for (const RegraServico& g : regrasServico()) {
        if (g.Banco != Banco)
            continue;
        if (g.Leiaute != LeiauteAba::Qualquer && (g.Leiaute == LeiauteAba::Cnab240) != Cnab240)
            continue;
        const bool listado = g.Lista.count(codigo) > 0;
        const std::optional<bool> valor = listado ? std::optional<bool>(g.Dentro) : g.Fora;
        if (valor)
            r.push_back({g.Controle, g.Item, g.Estado, *valor, g.SemFavorecido});
    }
    return r;
}

std::vector<EscritaForma> FinalidadeDaForma(const std::string& Lista, const std::string& Codigo)
{
    static const std::map<std::pair<std::string, std::string>, const char*> valores = {
        {{"DBComboBox2", "34"}, "95"}, // "Pagamento da Guia da Previdência Social"
        {{"DBComboBox2", "30"}, "1"},
        {{"DBComboBox2", "31"}, "1"},
    };
    const auto v = valores.find({Lista, sys::trim(Codigo)});
    if (v == valores.end())
        return {};
    return {{"FINALIDADE_DOC", std::string(v->second)}};
}

} // namespace zepta::payables
