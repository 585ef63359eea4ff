#include "switcher/decision.h"
#include "utilities/files.h"
#include "utilities/folders.h"
#include "utilities/xml_parser.h"

namespace qdx {
namespace {

bool hidesAppsPanel(StringMap panel) {
    const bool isHidden = toLowerCopy(panel["visible"]) == "false";
    const bool isMasked = toLowerCopy(panel["masked"]) == "true";
    return toLowerCopy(panel["name"]) == "appspanel" && (isHidden || isMasked);
}

}  // namespace

bool isAppsPanelEnabled() {
    std::string folder;
    getFolderPath(FolderId::MakerSupport, folder);
    std::string configuration;
    XMLParser parser;
    if (!readFileToString(folder + "/Nexo/Configs/ServiceConfig.xml", configuration) ||
        !parser.initWithXMLString(configuration)) {
        return true;
    }

    int count = 0;
    const XmlNodeList* panels = parser.getNodeListForXQuery("/config/panel", &count);
    for (int index = 0; index < count; ++index) {
        const XmlNode* panel = parser.getNodeAtIndexFromNodeList(panels, index);
        if (hidesAppsPanel(parser.getMapFromNode(panel))) {
            return false;
        }
    }
    return true;
}

}  // namespace qdx
