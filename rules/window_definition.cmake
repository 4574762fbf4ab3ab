# Writes the window's definition as C++ data from the Qt Designer file, so the plain rules (and
# the page) read the same captions, bounds, defaults, masks, list entries and tab order as the
# Qt window, which uic builds from the very same file.
#
# cmake -DUI_FILE=Unit1.ui -DOUTPUT_DIR=<folder> -P window_definition.cmake writes control_id.h
# (an enumerator per control, named as the control), window_definition_data.inc (the rows and
# the names) and item_controls_data.inc (each jewelry item's controls, by their part in it).
#
# The file is read line by line: Designer writes one element per line, a geometry's <rect> on
# one line of its own, and a widget's properties before its children.
cmake_minimum_required(VERSION 3.25)

if(NOT UI_FILE OR NOT OUTPUT_DIR)
    message(FATAL_ERROR "UI_FILE and OUTPUT_DIR must be set")
endif()

file(READ "${UI_FILE}" content)
# CMake's lists split at ";" and stop at unbalanced brackets; neither may reach the list of lines.
string(REPLACE ";" "@SEMICOLON@" content "${content}")
string(REPLACE "[" "@OPEN@" content "${content}")
string(REPLACE "]" "@CLOSE@" content "${content}")
string(REPLACE "\n" ";" lines "${content}")

# The C++ string literal of an XML text: entities decoded, quotes and backslashes escaped.
function(cxx_literal variable text)
    string(REPLACE "@SEMICOLON@" ";" text "${text}")
    string(REPLACE "@OPEN@" "[" text "${text}")
    string(REPLACE "@CLOSE@" "]" text "${text}")
    string(REPLACE "&lt;" "<" text "${text}")
    string(REPLACE "&gt;" ">" text "${text}")
    string(REPLACE "&quot;" "\"" text "${text}")
    string(REPLACE "&apos;" "'" text "${text}")
    string(REPLACE "&amp;" "&" text "${text}")
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    set(${variable} "\"${text}\"" PARENT_SCOPE)
endfunction()

# Sets VARIABLE to the property the .ui file gives the widget NAME, or to DEFAULT where it gives
# none.
function(widget_property variable name property default)
    if(DEFINED w_${name}_${property})
        set(${variable} "${w_${name}_${property}}" PARENT_SCOPE)
    else()
        set(${variable} "${default}" PARENT_SCOPE)
    endif()
endfunction()

set(widgets "")
set(stack "")
set(property "")
set(in_item FALSE)
set(tab_order "")
foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line MATCHES "^<widget class=\"([A-Za-z0-9_]+)\" name=\"([A-Za-z0-9_]+)\">$")
        set(name "${CMAKE_MATCH_2}")
        list(APPEND widgets "${name}")
        set(w_${name}_class "${CMAKE_MATCH_1}")
        list(LENGTH stack depth)
        if(depth GREATER 0)
            list(GET stack -1 w_${name}_parent)
        else()
            set(w_${name}_parent "")
        endif()
        set(w_${name}_items "")
        list(APPEND stack "${name}")
    elseif(line STREQUAL "</widget>")
        list(POP_BACK stack)
    elseif(line STREQUAL "<item>")
        set(in_item TRUE)
    elseif(line STREQUAL "</item>")
        set(in_item FALSE)
    elseif(line MATCHES "^<property name=\"([A-Za-z]+)\"[^>]*>$")
        set(property "${CMAKE_MATCH_1}")
    elseif(line STREQUAL "</property>")
        set(property "")
    elseif(line MATCHES "^<tabstop>([A-Za-z0-9_]+)</tabstop>$")
        list(APPEND tab_order "${CMAKE_MATCH_1}")
    elseif(property AND line MATCHES
           "^<rect><x>(-?[0-9]+)</x><y>(-?[0-9]+)</y><width>([0-9]+)</width><height>([0-9]+)</height></rect>$")
        list(GET stack -1 owner)
        set(w_${owner}_geometry
            "${CMAKE_MATCH_1}, ${CMAKE_MATCH_2}, ${CMAKE_MATCH_3}, ${CMAKE_MATCH_4}")
    elseif(property AND line MATCHES "^<(string|number|bool|cstring|enum|set|pixmap)( [^>]*)?>(.*)</[a-z]+>$")
        set(value "${CMAKE_MATCH_3}")
        list(GET stack -1 owner)
        if(in_item)
            if(property STREQUAL "text")
                cxx_literal(item "${value}")
                list(APPEND w_${owner}_items "${item}")
            endif()
        else()
            set(w_${owner}_${property} "${value}")
        endif()
    endif()
endforeach()

list(LENGTH stack open)
if(NOT open EQUAL 0)
    message(FATAL_ERROR "${UI_FILE}: ${open} widget elements are not closed")
endif()

# Designer's class names, and the kinds the rules know them by.
set(kind_QWidget Window)
set(kind_QGroupBox GroupBox)
set(kind_QLabel Label)
set(kind_TSpinEdit SpinEdit)
set(kind_TMaskEdit MaskEdit)
set(kind_QComboBox ComboBox)
set(kind_QCheckBox CheckBox)
set(kind_QPlainTextEdit Memo)

set(ids "")
set(names "")
set(lists "")
set(rows "")
foreach(name IN LISTS widgets)
    set(class "${w_${name}_class}")
    set(kind "${kind_${class}}")
    if(class STREQUAL "QLabel" AND DEFINED w_${name}_pixmap)
        set(kind Picture)
    endif()
    if(NOT kind)
        message(FATAL_ERROR "${UI_FILE}: ${name} is a ${class}, a kind the rules do not know")
    endif()
    string(APPEND ids "    ${name},\n")
    string(APPEND names "    \"${name}\",\n")

    # The caption: a window's title, a group's title, a memo's first text, or the text.
    set(caption "")
    foreach(source windowTitle title plainText text)
        if(DEFINED w_${name}_${source})
            set(caption "${w_${name}_${source}}")
            break()
        endif()
    endforeach()
    cxx_literal(caption "${caption}")
    widget_property(accessible_name ${name} accessibleName "")
    cxx_literal(accessible_name "${accessible_name}")
    widget_property(accessible_description ${name} accessibleDescription "")
    cxx_literal(accessible_description "${accessible_description}")
    set(buddy "ControlId::None")
    if(DEFINED w_${name}_buddy)
        set(buddy "ControlId::${w_${name}_buddy}")
    endif()
    set(parent "ControlId::None")
    if(w_${name}_parent)
        set(parent "ControlId::${w_${name}_parent}")
    endif()
    widget_property(geometry ${name} geometry "0, 0, 0, 0")
    foreach(number MinValue MaxValue Value)
        widget_property(${number} ${name} ${number} 0)
    endforeach()
    widget_property(mask ${name} EditMask "")
    cxx_literal(mask "${mask}")
    widget_property(text ${name} Text "")
    cxx_literal(text "${text}")
    set(items "{}")
    if(w_${name}_items)
        list(JOIN w_${name}_items ", " entries)
        string(APPEND lists "constexpr std::string_view k${name}Items[] = {${entries}};\n")
        set(items "k${name}Items")
    endif()
    set(index -1)
    if(DEFINED w_${name}_currentIndex)
        set(index "${w_${name}_currentIndex}")
    endif()
    set(checked false)
    if(DEFINED w_${name}_checked)
        set(checked "${w_${name}_checked}")
    endif()
    string(APPEND rows "    {ControlId::${name}, ControlKind::${kind}, ${parent}, {${geometry}},\n"
        "     ${caption}, ${accessible_name}, ${accessible_description}, ${buddy},\n"
        "     ${MinValue}, ${MaxValue}, ${Value}, ${mask}, ${text}, ${items}, ${index}, ${checked}},\n")
endforeach()

set(tab_rows "")
foreach(name IN LISTS tab_order)
    if(NOT DEFINED w_${name}_class)
        message(FATAL_ERROR "${UI_FILE}: the tab stop ${name} is no widget")
    endif()
    string(APPEND tab_rows "    ControlId::${name},\n")
endforeach()

# The items: each group that holds a socket box, in the definition's order, with each of its
# controls found by what its name begins with (cbDex for the Dexterity roll's box, lblChangeDex
# for its loss, seDex for its field), then the item's number, as in cbDexRing1 or lblChangeDex1.
set(roll_parts Dex CC CD Elemental MinMax)
set(field_parts Dex CC CD Elemental Min Max)
# item_control(OUT CHILDREN PREFIX PART): the one child named PREFIX PART [Ring] number.
function(item_control out children prefix part)
    set(found "")
    foreach(child IN LISTS children)
        if(child MATCHES "^${prefix}${part}(Ring)?[0-9]+$")
            list(APPEND found ${child})
        endif()
    endforeach()
    list(LENGTH found count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "${UI_FILE}: an item needs one ${prefix}${part} control, not "
            "'${found}' among '${children}'")
    endif()
    set(${out} "ControlId::${found}" PARENT_SCOPE)
endfunction()
set(item_rows "")
foreach(group IN LISTS widgets)
    set(children "")
    foreach(name IN LISTS widgets)
        if("${w_${name}_parent}" STREQUAL "${group}")
            list(APPEND children ${name})
        endif()
    endforeach()
    if(NOT children MATCHES "(^|;)cbSocket")
        continue()
    endif()
    item_control(socket "${children}" cb Socket)
    set(boxes "")
    set(losses "")
    foreach(part IN LISTS roll_parts)
        item_control(box "${children}" cb ${part})
        item_control(loss "${children}" lblChange ${part})
        list(APPEND boxes ${box})
        list(APPEND losses ${loss})
    endforeach()
    set(fields "")
    foreach(part IN LISTS field_parts)
        item_control(field "${children}" se ${part})
        list(APPEND fields ${field})
    endforeach()
    list(JOIN boxes ", " boxes)
    list(JOIN losses ", " losses)
    list(JOIN fields ", " fields)
    string(APPEND item_rows "    {${socket},\n     {${boxes}},\n     {${losses}},\n     ${fields}},\n")
endforeach()

get_filename_component(ui_name "${UI_FILE}" NAME)
set(ids_header "// Generated from ${ui_name} by window_definition.cmake: edit the window there.
#pragma once

#include <cstddef>

namespace rules
{

// Every control of the window, the window first, in the order of its definition.
enum class ControlId {
${ids}    None,
};

// How many controls the window has, the window among them: None follows the last.
inline constexpr std::size_t kControlCount = static_cast<std::size_t>(ControlId::None);

} // namespace rules
")
set(data "// Generated from ${ui_name} by window_definition.cmake: edit the window there.
// Included once, by window_definition.cpp.

${lists}
constexpr ControlDefinition kControls[] = {
${rows}};

constexpr std::string_view kNames[] = {
${names}};

constexpr ControlId kTabOrder[] = {
${tab_rows}};
")
set(items "// Generated from ${ui_name} by window_definition.cmake: edit the window there.
// Included once, by item_controls.cpp: each item's controls, in the order of the definition.

constexpr ItemControlIds kItems[] = {
${item_rows}};
")
# Written only when they change, so a build after an unrelated edit rebuilds nothing.
file(CONFIGURE OUTPUT "${OUTPUT_DIR}/control_id.h" CONTENT "${ids_header}" @ONLY)
file(CONFIGURE OUTPUT "${OUTPUT_DIR}/window_definition_data.inc" CONTENT "${data}" @ONLY)
file(CONFIGURE OUTPUT "${OUTPUT_DIR}/item_controls_data.inc" CONTENT "${items}" @ONLY)
