#include "product_records/installed/pim_schema.h"

// What follows a table's name in its CREATE statement. These are macros so that the creation and
// the upgrade share them, and still are constants that need no code at load time.
#define PRODUCT_INSTALLATION_INFO_LAYOUT                                                \
    " ( SAPCode varchar(36), ProductVersion varchar(36), ProcessorFamily varchar(36), " \
    "Status INT, "                                                                      \
    "constraint pk PRIMARY KEY (SAPCode, ProductVersion, ProcessorFamily) )"

#define PACKAGE_INSTALLATION_INFO_LAYOUT                                                 \
    " ( SAPCode varchar(36), ProductVersion varchar(36), ProcessorFamily varchar(36), "  \
    "PackageName varchar(36), PackageVersion varchar(36), "                              \
    "constraint pk PRIMARY KEY (SAPCode, ProductVersion, ProcessorFamily, PackageName, " \
    "PackageVersion) )"

#define PRODUCT_INSTALLATION_META_INFO_LAYOUT                                           \
    " ( SAPCode varchar(36), ProductVersion varchar(36), ProcessorFamily varchar(36), " \
    "Key TEXT, Value TEXT, "                                                            \
    "constraint pk PRIMARY KEY (SAPCode, ProductVersion, ProcessorFamily, Key) )"

#define PACKAGE_INSTALLATION_META_INFO_LAYOUT                                            \
    " ( SAPCode varchar(36), ProductVersion varchar(36), ProcessorFamily varchar(36), "  \
    "PackageName  varchar(36), PackageVersion varchar(36), Key TEXT, Value TEXT, "       \
    "constraint pk PRIMARY KEY (SAPCode, ProductVersion, ProcessorFamily, PackageName, " \
    "PackageVersion, Key) )"

#define PRODUCT_REFERENCE_INFO_LAYOUT                                                           \
    " ( SAPCode varchar(36), ProductVersion varchar(36), ProcessorFamily varchar(36), "         \
    "ReferencingSAPCode varchar(36), ReferencingProductVersion varchar(36), "                   \
    "ReferencingProcessorFamily varchar(36), Type varchar, "                                    \
    "constraint pk PRIMARY KEY (SAPCode, ProductVersion, ProcessorFamily, ReferencingSAPCode, " \
    "ReferencingProductVersion, ReferencingProcessorFamily) )"

#define PACKAGE_REFERENCE_INFO_LAYOUT                                               \
    " ( PackageName varchar(36), PackageVersion varchar(36), SAPCode varchar(36), " \
    "ProductVersion varchar(36), ProcessorFamily varchar(36), "                     \
    "Type TEXT,  constraint pk PRIMARY KEY (PackageName, PackageVersion, SAPCode, " \
    "ProductVersion, ProcessorFamily) )"

#define USER_ACTION_INFO_LAYOUT                                                          \
    " ( SAPCode varchar(36), ProductVersion varchar(36) , ProcessorFamily varchar(36), " \
    "Action TEXT, TimeOfAction TEXT, "                                                   \
    "constraint pk PRIMARY KEY (SAPCode, ProductVersion, ProcessorFamily, Action, "      \
    "TimeOfAction) )"

namespace qdx {
namespace {

// Version 1 knew no processor families. Every table is rebuilt, and its rows become "64Bit".
constexpr const char* kUpgradeFromVersion1[] = {
    "DROP INDEX PackageInstallationInfo_index_all ",
    "DROP INDEX PackageInstallationMetaInfo_index_all ",
    "DROP INDEX ProductInstallationInfo_index_all ",
    "DROP INDEX ProductInstallationMetaInfo_index_all ",

    "CREATE TABLE product_installation_info_new" PRODUCT_INSTALLATION_INFO_LAYOUT,
    "INSERT INTO product_installation_info_new ( SAPCode, ProductVersion, Status ) "
    "SELECT SAPCode, ProductVersion, Status FROM product_installation_info",
    R"(UPDATE product_installation_info_new SET ProcessorFamily = "64Bit")",
    "DROP TABLE product_installation_info",
    "ALTER TABLE product_installation_info_new RENAME TO product_installation_info",

    "CREATE TABLE product_installation_meta_info_new" PRODUCT_INSTALLATION_META_INFO_LAYOUT,
    "INSERT INTO product_installation_meta_info_new ( SAPCode, ProductVersion, Key, Value ) "
    "SELECT SAPCode, ProductVersion, Key, Value FROM product_installation_meta_info",
    R"(UPDATE product_installation_meta_info_new SET ProcessorFamily = "64Bit")",
    "DROP TABLE product_installation_meta_info",
    "ALTER TABLE product_installation_meta_info_new RENAME TO product_installation_meta_info",

    "CREATE TABLE package_installation_info_new" PACKAGE_INSTALLATION_INFO_LAYOUT,
    "INSERT INTO package_installation_info_new ( SAPCode, ProductVersion, PackageName, "
    "PackageVersion ) "
    "SELECT SAPCode, ProductVersion, PackageName, PackageVersion FROM package_installation_info",
    R"(UPDATE package_installation_info_new SET ProcessorFamily = "64Bit")",
    "DROP TABLE package_installation_info",
    "ALTER TABLE package_installation_info_new RENAME TO package_installation_info",

    "CREATE TABLE package_installation_meta_info_new" PACKAGE_INSTALLATION_META_INFO_LAYOUT,
    "INSERT INTO package_installation_meta_info_new ( SAPCode, ProductVersion, PackageName, "
    "PackageVersion, Key, Value ) "
    "SELECT SAPCode, ProductVersion, PackageName, PackageVersion, Key, "
    "Value FROM package_installation_meta_info",
    R"(UPDATE package_installation_meta_info_new SET ProcessorFamily = "64Bit")",
    "DROP TABLE package_installation_meta_info",
    "ALTER TABLE package_installation_meta_info_new RENAME TO package_installation_meta_info",

    "CREATE TABLE product_reference_info_new" PRODUCT_REFERENCE_INFO_LAYOUT,
    "INSERT INTO product_reference_info_new ( SAPCode, ProductVersion, ReferencingSAPCode, "
    "ReferencingProductVersion, Type ) "
    "SELECT SAPCode, ProductVersion, ReferencingSAPCode, ReferencingProductVersion, "
    "Type FROM product_reference_info",
    R"(UPDATE product_reference_info_new SET ProcessorFamily = "64Bit")",
    R"(UPDATE product_reference_info_new SET ReferencingProcessorFamily = "64Bit")",
    "DROP TABLE product_reference_info",
    "ALTER TABLE product_reference_info_new RENAME TO product_reference_info",

    "CREATE TABLE Package_reference_info_new" PACKAGE_REFERENCE_INFO_LAYOUT,
    "INSERT INTO Package_reference_info_new ( PackageName, PackageVersion, SAPCode, "
    "ProductVersion, Type ) "
    "SELECT PackageName, PackageVersion, SAPCode, ProductVersion, "
    "Type FROM Package_reference_info",
    R"(UPDATE Package_reference_info_new SET ProcessorFamily = "64Bit")",
    "DROP TABLE Package_reference_info",
    "ALTER TABLE Package_reference_info_new RENAME TO Package_reference_info",

    "CREATE TABLE user_action_info_new" USER_ACTION_INFO_LAYOUT,
    "INSERT INTO user_action_info_new ( SAPCode, ProductVersion, Action, TimeOfAction ) "
    "SELECT SAPCode, ProductVersion, Action, TimeOfAction FROM user_action_info",
    R"(UPDATE user_action_info_new SET ProcessorFamily = "64Bit")",
    "DROP TABLE user_action_info",
    "ALTER TABLE user_action_info_new RENAME TO user_action_info",

    nullptr,
};

}  // namespace

constexpr const char* pimMetaTable =
    "CREATE TABLE pim_meta ( Key TEXT, Value TEXT, constraint pk PRIMARY KEY ( Key) )";

constexpr std::array<const char*, 8> pimTables = {
    "CREATE TABLE product_installation_info" PRODUCT_INSTALLATION_INFO_LAYOUT,
    "CREATE TABLE package_installation_info" PACKAGE_INSTALLATION_INFO_LAYOUT,
    "CREATE TABLE product_installation_meta_info" PRODUCT_INSTALLATION_META_INFO_LAYOUT,
    "CREATE TABLE package_installation_meta_info" PACKAGE_INSTALLATION_META_INFO_LAYOUT,
    "CREATE TABLE product_reference_info" PRODUCT_REFERENCE_INFO_LAYOUT,
    "CREATE TABLE Package_reference_info" PACKAGE_REFERENCE_INFO_LAYOUT,
    "CREATE TABLE user_action_info" USER_ACTION_INFO_LAYOUT,
    pimMetaTable,
};

constexpr const char* const* pimUpgradeScripts[] = {nullptr, kUpgradeFromVersion1, nullptr};

}  // namespace qdx
