; The Windows installer: the program's folder under Program Files, a Start menu entry and an
; uninstaller that removes what it installed and nothing else (the user's settings and databases
; stay). scripts/windows runs: makensis -DVERSION=... -DCARPETA=<program folder> -DSALIDA=<file>
Unicode true
!include "MUI2.nsh"

Name "Importador de Facturas - Velmora"
OutFile "${SALIDA}"
InstallDir "$PROGRAMFILES64\Tarvena\VelmoraFact"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!define CLAVE_DESINSTALAR "Software\Microsoft\Windows\CurrentVersion\Uninstall\VelmoraFact"
!define CLAVE_DRIVERS "Software\ODBC\ODBCINST.INI"
!define DRIVER_SQLITE "SQLite3"
!define ACCESO "$SMPROGRAMS\Tarvena\Importador de Facturas - Velmora.lnk"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Spanish"

Section
  SetShellVarContext all
  SetRegView 64
  SetOutPath "$INSTDIR"
  File /r "${CARPETA}/*"
  WriteUninstaller "$INSTDIR\Desinstalar.exe"
  CreateDirectory "$SMPROGRAMS\Tarvena"
  CreateShortcut "${ACCESO}" "$INSTDIR\bin\VelmoraFact.exe"
  WriteRegStr HKLM "${CLAVE_DESINSTALAR}" "DisplayName" "Importador de Facturas - Velmora"
  WriteRegStr HKLM "${CLAVE_DESINSTALAR}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${CLAVE_DESINSTALAR}" "Publisher" "Tarvena"
  WriteRegStr HKLM "${CLAVE_DESINSTALAR}" "DisplayIcon" "$INSTDIR\bin\VelmoraFact.exe"
  WriteRegStr HKLM "${CLAVE_DESINSTALAR}" "UninstallString" '"$INSTDIR\Desinstalar.exe"'
  WriteRegDWORD HKLM "${CLAVE_DESINSTALAR}" "NoModify" 1
  WriteRegDWORD HKLM "${CLAVE_DESINSTALAR}" "NoRepair" 1
  ; The SQLite ODBC driver, under the name it has on Linux, which the first start looks for.
  WriteRegStr HKLM "${CLAVE_DRIVERS}\ODBC Drivers" "${DRIVER_SQLITE}" "Installed"
  WriteRegStr HKLM "${CLAVE_DRIVERS}\${DRIVER_SQLITE}" "Driver" "$INSTDIR\bin\sqlite3odbc.dll"
  WriteRegStr HKLM "${CLAVE_DRIVERS}\${DRIVER_SQLITE}" "Setup" "$INSTDIR\bin\sqlite3odbc.dll"
  WriteRegStr HKLM "${CLAVE_DRIVERS}\${DRIVER_SQLITE}" "APILevel" "0"
  WriteRegStr HKLM "${CLAVE_DRIVERS}\${DRIVER_SQLITE}" "ConnectFunctions" "YYN"
  WriteRegStr HKLM "${CLAVE_DRIVERS}\${DRIVER_SQLITE}" "DriverODBCVer" "03.00"
  WriteRegStr HKLM "${CLAVE_DRIVERS}\${DRIVER_SQLITE}" "FileUsage" "0"
  WriteRegStr HKLM "${CLAVE_DRIVERS}\${DRIVER_SQLITE}" "SQLLevel" "1"
SectionEnd

; Only the installer's own folders: the folder chosen may hold other things.
Section "Uninstall"
  SetShellVarContext all
  SetRegView 64
  Delete "${ACCESO}"
  RMDir "$SMPROGRAMS\Tarvena"
  RMDir /r "$INSTDIR\bin"
  RMDir /r "$INSTDIR\plugins"
  RMDir /r "$INSTDIR\translations"
  RMDir /r "$INSTDIR\share\velmora"
  RMDir "$INSTDIR\share"
  Delete "$INSTDIR\Desinstalar.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${CLAVE_DESINSTALAR}"
  DeleteRegValue HKLM "${CLAVE_DRIVERS}\ODBC Drivers" "${DRIVER_SQLITE}"
  DeleteRegKey HKLM "${CLAVE_DRIVERS}\${DRIVER_SQLITE}"
SectionEnd
