#pragma once
// The order detail on the demo month: the main screen opened as the host opens it, with the
// order details' demo rows, and the detail shown on its current order as Alter opens it, without
// the modal loop.
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/frame/U_Library.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "platform/ui/Application.h"
#include "tests/support/ModuloFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace zepta::test {

// A global search's list as it was shown: its column titles and, per row, each column's text by
// its title.
struct ListaDaPesquisa {
    std::vector<std::string> colunas;
    std::vector<std::map<std::string, std::string>> linhas;
};
// Scripts the next global search: what it lists goes into `lista` and row `escolhida` (0-based)
// is confirmed.
inline void EscolheNaPesquisa(platform::ui::ScriptedDriver& driver, int escolhida, ListaDaPesquisa& lista)
{
    driver.OnModal("F_PesquisaGlobal5", [&lista, escolhida](platform::ui::TForm& s) {
        auto& p = static_cast<forms::TF_PesquisaGlobal5&>(s);
        lista = {};
        for (int i = 0; i < p.Query.FieldCount(); ++i)
            lista.colunas.push_back(p.Query.Fields(i).FieldName());
        for (p.Query.First(); !p.Query.Eof(); p.Query.Next()) {
            auto& linha = lista.linhas.emplace_back();
            for (const std::string& c : lista.colunas)
                linha[c] = p.Query.FieldByName(c).AsString();
        }
        p.Query.First();
        p.Query.MoveBy(escolhida);
        p.B_OK->UserClick();
    });
}

class DetalheTest : public ModuloTest {
protected:
    purchase_orders::TF_OrdemCompra* tela = nullptr;

    void antesDeSincronizar() override
    {
        carregaDemoCalendario();
        loadDemoCalendar(folder(), "ordem_compra_detalhe.sql");
        frame::DefineCriacaoOrdemCompra(purchase_orders::CriaOrdemCompra);
    }
    void abre()
    {
        frame::Ex_F_OrdemCompra(false);
        ASSERT_NE(purchase_orders::F_OrdemCompra, nullptr);
        tela = purchase_orders::F_OrdemCompra;
    }
    purchase_orders::TF_OrdemCompraDetalhe* mostra()
    {
        platform::ui::Application().CreateForm(purchase_orders::F_OrdemCompraDetalhe,
                                               purchase_orders::ContextoDaLista(*tela));
        purchase_orders::F_OrdemCompraDetalhe->PreparaAlteracao(tela->MainTable);
        purchase_orders::F_OrdemCompraDetalhe->ShowForm();
        return purchase_orders::F_OrdemCompraDetalhe;
    }
};

// A pick through `botao`'s global search of row `escolhida` into `linha` (its kind of account
// emptied first): what it lists goes into `lista`, and each field of `campos` (pairs of field and
// column title) then holds the text its column showed in that row.
inline void PegaDaLista(platform::ui::ScriptedDriver& driver, platform::ui::TControl& botao, int escolhida,
                        ListaDaPesquisa& lista, platform::db::DataSet& linha,
                        std::initializer_list<std::pair<const char*, const char*>> campos)
{
    SCOPED_TRACE(escolhida);
    linha.FieldByName("TIPO_CONTA").Clear();
    EscolheNaPesquisa(driver, escolhida, lista);
    botao.Click();
    for (const auto& [campo, coluna] : campos)
        EXPECT_EQ(linha.FieldByName(campo).AsString(), lista.linhas.at(escolhida).at(coluna)) << campo;
}

} // namespace zepta::test
