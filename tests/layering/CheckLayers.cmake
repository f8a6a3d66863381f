# cmake -DSOURCE_ROOT=<checkout> -P CheckLayers.cmake: fails listing every include that crosses a
# layer the wrong way.
# Each rule: the folder (or a file pattern with *, not recursive), then what no file in it may
# include (a regular expression).
cmake_minimum_required(VERSION 3.25)
set(_rules
  "module>suitedb/"
  "suitedb>platform/ui/"
  "suitedb>platform/qt/"
  "module>Q[A-Za-z]+"
  "platform/db>platform/(ui|qt|report|net)/"
  "platform/sys>platform/(db|ui|qt|report|net)/"
  # The module's folders, bottom to top: base and common, forms, integrations, payables,
  # purchase_orders, frame. A folder includes only folders below it, so no two folders circle.
  "module/base>module/(common|forms|integrations|payables|purchase_orders|frame)/"
  "module/common>module/(base|forms|integrations|payables|purchase_orders|frame)/"
  "module/forms>module/(integrations|payables|purchase_orders|frame)/"
  "module/integrations>module/(payables|purchase_orders|frame)/"
  "module/payables>module/(integrations|purchase_orders|frame)/"
  "module/purchase_orders>module/frame/"
  # Payables: the bank registry under the modality screen, which the title detail opens (and
  # hands what it needs of the title).
  "module/payables/banks>module/payables/(modality|titles)/"
  "module/payables/modality>module/payables/titles/"
  # The title detail's tabs are given what they read of the detail: none includes the form.
  "module/payables/titles/TituloPagarAba*>module/payables/titles/U_Titulo_Pagar_Detalhe\\.h"
  # Purchase orders, bottom to top: the supervisor logins; the order itself (situations, life
  # cycle, service, save rules, totals, printed order, its dialogs); the lots, weighings and
  # schedule, the slips, the settlement and the advances beside one another; the order detail;
  # the workspace that opens it.
  "module/purchase_orders/logins>module/purchase_orders/(order|lots|slips|settlement|advances|detail|workspace)/"
  "module/purchase_orders/order>module/purchase_orders/(lots|slips|settlement|advances|detail|workspace)/"
  "module/purchase_orders/lots>module/purchase_orders/(slips|settlement|advances|detail|workspace)/"
  "module/purchase_orders/slips>module/purchase_orders/(lots|settlement|advances|detail|workspace)/"
  "module/purchase_orders/settlement>module/purchase_orders/(lots|slips|advances|detail|workspace)/"
  "module/purchase_orders/advances>module/purchase_orders/(lots|slips|settlement|detail|workspace)/"
  "module/purchase_orders/detail>module/purchase_orders/workspace/"
  # The order detail's tabs (and the dialogs beside them) are given what they read of the detail:
  # none includes the form or its class form; only the form and the demos above it do.
  "module/purchase_orders/detail/U_OrdemCompraDetalhe?*>module/purchase_orders/detail/(U|C)_OrdemCompraDetalhe\\.h")
# The order detail is a tree: the form holds its tabs, and the header and lots tabs hold their
# parts. A file belongs to the tab or part whose name follows "U_OrdemCompraDetalhe" in its own
# name (the longest that fits); the other files of the folder (controls, states, dialogs) belong to
# none and anyone may include them. A file includes from another tab or part only its own parts
# and, from its own tab, the files other than the tab's header; tabs and parts tell one another
# through the detail's callbacks.
set(_pecas Adiantamento Botoes Cabecalho Contas Cotas Itens Lotes Monitoramento Negociacao Pagamento TabelaDesconto
    Partes Termos VinculoRecebimento Acerto Liberacao Pesagens PrecosLote Romaneio)
set(_pai_Partes Cabecalho)
set(_pai_Termos Cabecalho)
set(_pai_VinculoRecebimento Cabecalho)
set(_pai_Acerto Lotes)
set(_pai_Liberacao Lotes)
set(_pai_Pesagens Lotes)
set(_pai_PrecosLote Lotes)
set(_pai_Romaneio Lotes)
# The tab or part of detail file `nome` (without its folder) in `saida`, empty for none.
function(_peca_de nome saida)
  set(_achada "")
  foreach(p ${_pecas})
    string(LENGTH "${p}" _n)
    string(LENGTH "${_achada}" _m)
    if(nome MATCHES "^U_OrdemCompraDetalhe${p}" AND _n GREATER _m)
      set(_achada ${p})
    endif()
  endforeach()
  set(${saida} "${_achada}" PARENT_SCOPE)
endfunction()
set(_detalhe module/purchase_orders/detail)
file(GLOB _files ${SOURCE_ROOT}/${_detalhe}/U_OrdemCompraDetalhe?*.h ${SOURCE_ROOT}/${_detalhe}/U_OrdemCompraDetalhe?*.cpp)
set(_arvore "")
foreach(f ${_files})
  get_filename_component(_nome ${f} NAME)
  _peca_de(${_nome} _de)
  if(NOT _de)
    continue()
  endif()
  file(STRINGS ${f} _hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]${_detalhe}/U_OrdemCompraDetalhe")
  foreach(h ${_hits})
    string(REGEX REPLACE ".*${_detalhe}/([A-Za-z_]+)\\.h.*" "\\1" _incluido "${h}")
    _peca_de(${_incluido} _para)
    if(NOT _para OR "${_para}" STREQUAL "${_de}" OR "${_pai_${_para}}" STREQUAL "${_de}")
      continue()
    endif()
    if("${_pai_${_de}}" STREQUAL "${_para}" AND NOT "${_incluido}" STREQUAL "U_OrdemCompraDetalhe${_para}")
      continue()
    endif()
    file(RELATIVE_PATH _rel ${SOURCE_ROOT} ${f})
    string(APPEND _arvore "\n  ${_rel}: ${h}")
  endforeach()
endforeach()
set(_faults "")
foreach(rule ${_rules})
  string(FIND "${rule}" ">" _at)
  string(SUBSTRING "${rule}" 0 ${_at} _folder)
  math(EXPR _at "${_at} + 1")
  string(SUBSTRING "${rule}" ${_at} -1 _target)
  if(_folder MATCHES "\\*")
    file(GLOB _files ${SOURCE_ROOT}/${_folder}.h ${SOURCE_ROOT}/${_folder}.cpp)
  else()
    file(GLOB_RECURSE _files ${SOURCE_ROOT}/${_folder}/*.h ${SOURCE_ROOT}/${_folder}/*.cpp)
  endif()
  foreach(f ${_files})
    file(STRINGS ${f} _hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]${_target}")
    foreach(h ${_hits})
      file(RELATIVE_PATH _rel ${SOURCE_ROOT} ${f})
      string(APPEND _faults "\n  ${_rel}: ${h}")
    endforeach()
  endforeach()
endforeach()
string(APPEND _faults "${_arvore}")
if(_faults)
  message(FATAL_ERROR "includes against the layers:${_faults}")
endif()
message(STATUS "layers: no include crosses a layer the wrong way")
