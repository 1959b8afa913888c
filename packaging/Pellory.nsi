; The per-user installer of Pellory: no administrator rights, everything below the user's
; own folders and registry. tools/make-packages.sh builds it with makensis and defines:
;   PRODUCT_NAME REGISTRY_NAME VERSION_TEXT FILE_VERSION COMPANY COPYRIGHT  (the language pack's)
;   STAGE    the folder whose files are installed (the portable package's folder)
;   ICON     the program's icon (drawn at build time)
;   OUTFILE  the installer to write
;
; Command line: /S installs silently (no desktop shortcut unless /DESKTOP is given too),
; /D=<folder> (last) chooses another folder. Exit code 0 on success, 2 when the
; installation could not go on (for example because Pellory is running).

Unicode true
Target amd64-unicode              ; the programs are 64-bit, so is their installer
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT_NAME}"
!define PRODUCT_KEY "Software\${COMPANY}\${REGISTRY_NAME}"
!define UNINSTALLER "Uninstall ${PRODUCT_NAME}.exe"

Name "${PRODUCT_NAME} ${VERSION_TEXT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT_NAME}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT_NAME} ${VERSION_TEXT}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${FILE_VERSION}"
VIFileVersion "${FILE_VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT_NAME}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${FILE_VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${FILE_VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT_NAME} Setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${COMPANY}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\Pellory.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT_NAME}"

!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The installed files, by name: the uninstaller removes these and nothing else, so a
; folder the user chose that holds other files keeps them.
!macro PelloryFiles MACRO
  !insertmacro ${MACRO} "Pellory.exe"
  !insertmacro ${MACRO} "pellory-batch.exe"
  !insertmacro ${MACRO} "README.txt"
  !insertmacro ${MACRO} "licences\libjpeg-turbo.txt"
  !insertmacro ${MACRO} "licences\libpng.txt"
  !insertmacro ${MACRO} "licences\zlib.txt"
  !insertmacro ${MACRO} "licences\mingw-w64-runtime.txt"
!macroend
!macro InstallFile NAME
  File "/oname=${NAME}" "${STAGE}\${NAME}"
!macroend
!macro RemoveFile NAME
  Delete "$INSTDIR\${NAME}"
!macroend

; A running program file cannot be opened for writing. Both the installer and the
; uninstaller check this for every program before they change anything, so a running
; Pellory never leaves a half-replaced or half-removed installation behind. The user is
; asked to close it; a silent run gives up with exit code 2.
!macro ProbeBusy FILE
  ${If} $0 == ""
  ${AndIf} ${FileExists} "$INSTDIR\${FILE}"
    ClearErrors
    FileOpen $1 "$INSTDIR\${FILE}" a
    ${If} ${Errors}
      StrCpy $0 "${FILE}"
    ${Else}
      FileClose $1
    ${EndIf}
  ${EndIf}
!macroend
!macro WaitUntilClosed PREFIX
Function ${PREFIX}WaitUntilClosed
  ${Do}
    StrCpy $0 ""
    !insertmacro ProbeBusy "Pellory.exe"
    !insertmacro ProbeBusy "pellory-batch.exe"
    ${If} $0 == ""
      Return
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "${PRODUCT_NAME} is running ($0). Close it, then choose Retry." /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Quit
  retry:
  ${Loop}
FunctionEnd
!macroend
!insertmacro WaitUntilClosed ""
!insertmacro WaitUntilClosed "un."

Section "${PRODUCT_NAME}" SecProgram
  SectionIn RO
  Call WaitUntilClosed
  SetOutPath "$INSTDIR"
  SetOverwrite on
  CreateDirectory "$INSTDIR\licences"
  ClearErrors
  !insertmacro PelloryFiles InstallFile
  ; A file that could not be written after all (a silent run passes over it): say so by
  ; the exit code rather than record a complete installation.
  ${If} ${Errors}
    SetErrorLevel 2
    Abort "Some files could not be written."
  ${EndIf}
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  CreateShortcut "$SMPROGRAMS\${PRODUCT_NAME}.lnk" "$INSTDIR\Pellory.exe" "" "$INSTDIR\Pellory.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT_NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION_TEXT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Pellory.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"

  ; The first start after an installation opens the product's web page, and only that
  ; one: the program sets the value back to 0. The settings below SaveData stay as they are.
  WriteRegDWORD HKCU "${PRODUCT_KEY}" "Silent" 1
SectionEnd

Section /o "Desktop shortcut" SecDesktop
  CreateShortcut "$DESKTOP\${PRODUCT_NAME}.lnk" "$INSTDIR\Pellory.exe" "" "$INSTDIR\Pellory.exe" 0
SectionEnd

Function .onInit
  SetShellVarContext current
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/DESKTOP" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${SecDesktop} ${SF_SELECTED}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Call un.WaitUntilClosed
  !insertmacro PelloryFiles RemoveFile
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR\licences"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT_NAME}.lnk"
  Delete "$DESKTOP\${PRODUCT_NAME}.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; The settings (SaveData) stay, so that a later installation finds them.
SectionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd
