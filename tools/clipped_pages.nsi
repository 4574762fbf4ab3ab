; An installer of nothing whose welcome and finish pages each hold a text too long for its
; control: a title that wraps to more lines than its label has room for, and a button's one-line
; caption wider than the button.
; tools/installer_pages.sh walks it to prove that installer_pages.exe reports both as clipped.
; tools/installer_pages.sh runs makensis with OUTFILE defined.
Target amd64-unicode
Name "Clipped"
OutFile "${OUTFILE}"
RequestExecutionLevel user
!include MUI2.nsh

!define MUI_WELCOMEPAGE_TITLE "A welcome title far too long for the two lines its label has, \
    so that its third and fourth lines are cut off at the label's foot"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_BUTTON "Finish and close the wizard"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_LANGUAGE "English"

Section
SectionEnd
