export * from "./browser";
export * from "./builds";
export * from "./display";
export * from "./paths";
export * from "./ports";
export * from "./screenshots";
export * from "./service";
export * from "./staticServer";
