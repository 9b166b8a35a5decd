export * from "./browser";
export * from "./builds";
export * from "./paths";
export * from "./screenshots";
export * from "./staticServer";
