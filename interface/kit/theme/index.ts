export { mergeClasses } from "./mergeClasses";
