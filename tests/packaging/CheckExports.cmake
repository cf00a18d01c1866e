# Checks that qob_common.arx exports (defines, in its dynamic symbol table)
# a sample of every family of its interface.
execute_process(COMMAND nm -D -C --defined-only ${MODULE}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${MODULE}")
endif()
set(expected
  "acrxEntryPoint"
  "DllMain"
  "QobChkFuncExport::GetFloorRectNum("
  "QobChkFuncExport::GetWord1stLetter("
  "QobChkFuncExport::GetXRecord("
  "QobChkFuncExport::CalMinRoute("
  "QobChkFuncExport::SelectEnts("
  "QobChkFuncExport::RelationEntity("
  "QobChkFuncExport::OffsetPolyline("
  "QobChkFuncExport::GetOpeningTowards("
  "CXMLDOMFile::Open("
  "CXMLDOMNode::GetChildNodeByPath("
  "CXMLDOMNodes::GetCount("
  "Ex_Range::GetValue("
  "Ex_Application::GetWorkbooks("
  "TExcelOperatorMuster::OpenExcelSheet("
  "CParaseCfgFile::GetMainType(")
set(missing)
foreach(name IN LISTS expected)
  string(FIND "${symbols}" "${name}" at)
  if(at EQUAL -1)
    list(APPEND missing "${name}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "not exported from ${MODULE}: ${missing}")
endif()
