CREATE TABLE product_installation_info (SAPCode, ProductVersion, Status, Obsolete);
CREATE TABLE product_installation_meta_info (SAPCode, ProductVersion, Key, Value);
CREATE TABLE package_installation_info (SAPCode, ProductVersion, PackageName, PackageVersion);
CREATE TABLE package_installation_meta_info (SAPCode, ProductVersion, PackageName, PackageVersion, Key, Value);
CREATE TABLE product_reference_info (SAPCode, ProductVersion, ReferencingSAPCode, ReferencingProductVersion, Type);
CREATE TABLE Package_reference_info (PackageName, PackageVersion, SAPCode, ProductVersion, Type);
CREATE TABLE user_action_info (SAPCode, ProductVersion, Action, TimeOfAction);

CREATE INDEX PackageInstallationInfo_index_all ON package_installation_info (SAPCode);
CREATE INDEX PackageInstallationMetaInfo_index_all ON package_installation_meta_info (SAPCode);
CREATE INDEX ProductInstallationInfo_index_all ON product_installation_info (SAPCode);
CREATE INDEX ProductInstallationMetaInfo_index_all ON product_installation_meta_info (SAPCode);

INSERT INTO product_installation_info VALUES ('A', '1.0', 1, 'gone'), ('B', '2.0', NULL, 'gone');
INSERT INTO product_installation_meta_info VALUES ('A', '1.0', 'Name', 'It''s A');
INSERT INTO package_installation_info VALUES ('A', '1.0', 'core', '1.1');
INSERT INTO package_installation_meta_info VALUES ('A', '1.0', 'core', '1.1', 'Size', '12');
INSERT INTO product_reference_info VALUES ('A', '1.0', 'B', '2.0', 'needs');
INSERT INTO Package_reference_info VALUES ('core', '1.1', 'B', '2.0', 'shares');
INSERT INTO user_action_info VALUES ('A', '1.0', 'install', 'noon');
