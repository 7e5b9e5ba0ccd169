# Run by CPack's External generator once it has staged the install tree:
# builds veskaro-<version>-x64.msi from packaging/veskaro.wxs with wixl.
# This wixl leaves the database's codepage unset and crashes on any text
# outside ASCII, so the Chinese texts go in afterwards with msibuild, once the
# codepage is 936 (Simplified Chinese, which Windows Installer converts from on
# every system).
set(stage ${CPACK_TEMPORARY_DIRECTORY})
# One product code per version: the same version installed again is the same
# product, which Windows Installer repairs instead of adding a second.
string(UUID product_code NAMESPACE ${CPACK_VESKARO_UPGRADE_CODE}
       NAME "veskaro ${CPACK_PACKAGE_VERSION}" TYPE SHA1 UPPER)
set(msi ${CPACK_TOPLEVEL_DIRECTORY}/veskaro-${CPACK_PACKAGE_VERSION}-x64.msi)
file(COPY ${CPACK_VESKARO_ICON} DESTINATION ${stage})

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${stage} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "msi: ${ARGN} failed (${failed})")
  endif()
endfunction()

file(REMOVE ${msi})
run(${CPACK_VESKARO_WIXL} --arch x64 -D Version=${CPACK_PACKAGE_VERSION}
    -D UpgradeCode=${CPACK_VESKARO_UPGRADE_CODE} -D ProductCode=${product_code}
    -o ${msi} ${CPACK_VESKARO_WXS})

file(WRITE ${stage}/_ForceCodepage.idt "\r\n\r\n936\t_ForceCodepage\r\n")
set(title "Veskaro 动画录制")
set(texts
  "UPDATE Property SET Value = '${title}' WHERE Property = 'ProductName'"
  "UPDATE Shortcut SET Name = '${title}', Description = '手绘并以动画回放' WHERE Shortcut = 'StartMenu'"
  "UPDATE LaunchCondition SET Description = '${title} 需要 64 位 Windows。${title} needs a 64-bit Windows.' WHERE Condition = 'Installed OR VersionNT64'"
  "UPDATE LaunchCondition SET Description = '已安装更新版本的 ${title}。A later version of ${title} is installed already.' WHERE Condition = 'NOT WIX_DOWNGRADE_DETECTED'")
set(queries)
foreach(text ${texts})
  list(APPEND queries -q "${text}")
endforeach()
run(${CPACK_VESKARO_MSIBUILD} ${msi} -i _ForceCodepage.idt ${queries})

set(CPACK_EXTERNAL_BUILT_PACKAGES ${msi})
